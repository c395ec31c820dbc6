// String numbers of the platform layer's own table (module "platform").
// The layer looks a string up in the current resource module, then in the
// application module, then here, so the application's own numbers win.

// The marker of the loaded set: "JAPANESE" or "ENGLISH". The application's
// tables carry it too; this copy lets the layer tell the language before
// the program's tables are there.
#define IDS_KV_LANGUAGE_MARKER 25532

// The text of system error code n (n below 4096) is string
// IDS_KV_SYSTEM_ERROR + n; FormatMessage adds the closing CR LF.
#define IDS_KV_SYSTEM_ERROR 57344
// For a code without a text of its own; %1 is the number.
#define IDS_KV_UNKNOWN_ERROR 57343
// COleDateTime::Format of a value whose status is invalid.
#define IDS_KV_INVALID_DATETIME 57342
