#pragma once
// Figures built by code in the form hand-drawn ones take (a straight line is
// a move pen followed by a line), appended to a list the caller owns; and
// the warning shown before a table is laid out in a proportional font.

#include "platform/core/Types.h"
#include "platform/win/Dialog.h"
#include "uitools/DoublePoint.h"

class CObList;
class CText;

int AppendLineEntities(CObList* list, CDoublePoint start, CDoublePoint end);
// The four sides: top left to top right, to bottom right, to bottom left, back.
int AppendRectangleEntities(CObList* list, CDoublePoint first, CDoublePoint second);
// The new text; a null font name keeps the constructor's font and character set.
CText* AppendTextEntity(CObList* list, CDoublePoint position, const wchar_t* text, int height, WORD posiH,
                        WORD posiV, double widthRatio, const wchar_t* fontName, BYTE charSet);
int AppendCircleEntity(CObList* list, CDoublePoint centre, double radius);

class CWarnPropFontDialog : public CDialog {
    DECLARE_DYNAMIC(CWarnPropFontDialog)

public:
    enum { IDD = 776 };
    enum { IDC_DONT_SHOW = 1810 };

    explicit CWarnPropFontDialog(CWnd* pParent = nullptr);
    void OnOK() override;

    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
