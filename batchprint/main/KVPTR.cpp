// The batch printer's entry: one application object, handed to the framework
// with the tokens of the command line kept in their places.
#include "batchprint/BatchPrintApp.h"

#include <cstdlib>
#include <cwchar>

CBatchPrintApp theApp;

int main(int argc, char** argv)
{
    theApp.m_lpCmdLine = wcsdup(KvBatchCommandLineOfArguments(argc, argv).GetString());
    return AfxWinMain(argc, argv);
}
