// The program's entry: one application object, handed to the framework.
#include "app/LentraxApp.h"

CLentraxApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
