#pragma once
// The frame's answers to the change-history dialog: a page's original
// drawing (copies of its circuits stamped with the time) set or cancelled,
// and the lines of a page that changed since written to a text file; and
// the deployment of device models into the model attributes of the active
// drawing's symbols.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;
class CObList;
class CStdioFile;

// The frame's private messages.
inline constexpr UINT KV_FRAME_SET_ORIGINAL = 0x8310;
inline constexpr UINT KV_FRAME_CANCEL_ORIGINAL = 0x8311;
inline constexpr UINT KV_FRAME_WRITE_CHANGED_LINES = 0x8321;
inline constexpr UINT KV_FRAME_DEPLOY_DEVICE_MODELS = 0x83FD;

inline constexpr UINT IDS_ORIGINAL_CHANGED_LINE = 25332;
inline constexpr UINT IDS_MODELS_NOT_FOUND = 25510;
inline constexpr UINT IDS_MODELS_DEPLOYED = 25511;
inline constexpr UINT IDS_MODELS_RELOAD_MODIFIED = 27949;

class COriginalDrawings {
public:
    // 0x8310: page p of the open drawing takes a new original drawing (the
    // old copies replaced) stamped now. 1 when written; 0 when the drawing
    // is not open, the page cannot be read, an authenticated drawing was
    // kept, or the page could not be written (with a message).
    static LRESULT OnSetOriginalDrawing(const CString& path, int page);
    // 0x8311: the page's original drawing removed, its time 0.
    static LRESULT OnCancelOriginalDrawing(const CString& path, int page);
    // 0x8321: text is "path<TAB>page"; one line per changed band of the page
    // into the file. 1 when compared, 0 when the drawing is not open or the
    // page cannot be read.
    static LRESULT OnWriteChangedLines(const CString& text, CStdioFile& file);
    // 0x83FD: the models of the list written into the device symbols of
    // the active drawing; the list's entries are deleted here (the list
    // object stays the caller's). Always 0.
    static LRESULT OnDeployDeviceModels(CObList* models);
    // The same on a given document (the active child's by default).
    static int DeployDeviceModels(CLentraxDoc& doc, CObList* models);

private:
    static LRESULT ChangeOriginalDrawing(const CString& path, int page, bool set);
};
