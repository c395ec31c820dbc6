#pragma once
// Where the program's renderers and views get their cross-reference
// answers from the model (ReferenceQueries.h): the coil comment and
// position of a contact, the n-th contact of a coil and the device
// reference texts and the comment-text change of message 33064, behind the
// view's services (wrapping the service host in force, which answers the
// rest).

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;
class CSymbol;
class CViewServiceHost;

// Installs the answers over the hooks in force; Remove puts those back.
void KvInstallCircuitReferenceHooks();
void KvRemoveCircuitReferenceHooks();
// The installed service host, null when none.
CViewServiceHost* KvCircuitViewServiceHost();

// The From/To text of an I/O reference attribute (method of the drawing's
// header) as the renderer asks for it: key is the name-map key of name and
// group.
CString KvCircuitReferenceText(CLentraxDoc& doc, int method, BOOL from, const CString& key, const CString& name,
                               int half, int page, double x, double y);

// The positions of the other "*DS"/"*DT" attributes of a symbol's device,
// one a line, as its "*DE" text shows them on the page; empty when the
// symbol names no such device.
CString KvCircuitDeviceReferenceText(CLentraxDoc& doc, CSymbol& symbol, int page);
