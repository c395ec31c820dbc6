// String numbers of the platform layer's own table (module "platform").
// The layer looks a string up in the current resource module, then in the
// application module, then here, so the application's own numbers win.

// The marker of the loaded set: "JAPANESE" or "ENGLISH". The application's
// tables carry it too; this copy lets the layer tell the language before
// the program's tables are there.
#define IDS_KV_LANGUAGE_MARKER 25532

// The text of system error code n (n below 3000) is string
// IDS_KV_SYSTEM_ERROR + n; FormatMessage adds the closing CR LF.
#define IDS_KV_SYSTEM_ERROR 62000
// For a code without a text of its own; %1 is the number.
#define IDS_KV_UNKNOWN_ERROR 57343
// COleDateTime::Format of a value whose status is invalid.
#define IDS_KV_INVALID_DATETIME 57342
// The texts of the exceptions (Exceptions.cpp): file exceptions are
// IDS_KV_FILE_EXCEPTION + cause, archive exceptions IDS_KV_ARCHIVE_EXCEPTION
// + cause; %1 is the file's name.
#define IDS_KV_EXCEPTION_UNEXPECTED 57341
#define IDS_KV_EXCEPTION_MEMORY 57340
#define IDS_KV_EXCEPTION_NOT_SUPPORTED 57339
#define IDS_KV_EXCEPTION_INVALID_ARG 57338
#define IDS_KV_EXCEPTION_UNNAMED_FILE 57337
#define IDS_KV_ARCHIVE_EXCEPTION 57320
#define IDS_KV_FILE_EXCEPTION 57300

// Common dialogs and help (platform_dialogs.rc); %1 is a path.
#define IDS_KV_OPEN_TITLE 61760
#define IDS_KV_SAVEAS_TITLE 61761
#define IDS_KV_FILE_NOT_FOUND 61762
#define IDS_KV_PATH_NOT_FOUND 61763
#define IDS_KV_FILE_OVERWRITE 61764
#define IDS_KV_FILE_CREATE 61765
#define IDS_KV_BROWSE_FOLDER 61766
#define IDS_KV_COLOR_TITLE 61767
#define IDS_KV_HELP_FILE_MISSING 61768
#define IDS_KV_HELP_TOPIC_MISSING 61769
#define IDS_KV_HELP_TITLE 61770
#define IDS_KV_ALL_FILES 61771
#define IDS_KV_PRINT_SETUP_TITLE 61772

// The buttons of message boxes (MessageBox.cpp, platform_dialogs.rc).
#define IDS_KV_MB_OK 61790
#define IDS_KV_MB_CANCEL 61791
#define IDS_KV_MB_ABORT 61792
#define IDS_KV_MB_RETRY 61793
#define IDS_KV_MB_IGNORE 61794
#define IDS_KV_MB_YES 61795
#define IDS_KV_MB_NO 61796
#define IDS_KV_MB_TRYAGAIN 61797
#define IDS_KV_MB_CONTINUE 61798
// A property sheet's Apply button (PropertySheet.cpp, platform_dialogs.rc).
#define IDS_KV_SHEET_APPLY 61799

// The items of a window's system menu (Menu.cpp, platform_win.rc).
#define IDS_KV_SC_RESTORE 61744
#define IDS_KV_SC_MOVE 61745
#define IDS_KV_SC_SIZE 61746
#define IDS_KV_SC_MINIMIZE 61747
#define IDS_KV_SC_MAXIMIZE 61748
#define IDS_KV_SC_CLOSE 61749
#define IDS_KV_SC_CLOSE_CHILD 61750
#define IDS_KV_SC_NEXTWINDOW 61751

// The application framework (platform_afx.rc); %1 is a document's title or path.
#define IDS_KV_UNTITLED 61780
#define IDS_KV_SAVE_CHANGES 61781
#define IDS_KV_FAILED_TO_OPEN_DOC 61782
#define IDS_KV_FAILED_TO_SAVE_DOC 61783
#define IDS_KV_FAILED_TO_CREATE_DOC 61784
#define IDS_KV_NO_PRINTER 61785
