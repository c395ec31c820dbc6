#include "tools/PDTachiage.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/Tachiage.h"
#include "platform/afx/View.h"
#include "render/PaintState.h"
#include "tools/TachiageDialog.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr UINT IDS_TACHIAGE = 25269;
constexpr UINT IDS_TACHIAGE_START = 24017;
constexpr UINT IDS_TACHIAGE_DIAGONAL = 24025;
constexpr int kBoxBandMode = 15;

// The view paints the marked box while it is set; repaint now.
} // namespace

void CPDTachiage::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_TACHIAGE_START : IDS_TACHIAGE_DIAGONAL);
}

UINT CPDTachiage::NameId() const { return IDS_TACHIAGE; }

void CPDTachiage::ShowInputBar()
{
    HideBar(*this);
}

int CPDTachiage::HasInput()
{
    return m_nPoints > 0 || HasSelection() ? 1 : 0;
}

CTachiage* CPDTachiage::MakeMark(const CDoublePoint& a, const CDoublePoint& b, int height, int mark)
{
    auto* e = new CTachiage;
    CDoubleRect box(a, b);
    box.NormalizeRect();
    e->m_rcBox = box;
    e->m_nMarkKind = mark;
    e->m_strLabel.Format(L"%d", height);
    // The label sits on the middle of the upper edge (the larger y).
    e->m_ptLabel = CDoublePoint(box.x1 + box.Width() / 2.0, box.y2);
    e->m_nLabelPosH = 0;
    e->m_nLabelPosV = 2;
    return e;
}

void CPDTachiage::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0) {
        StartBand(*this, *point, kBoxBandMode);
        Start();
        return;
    }
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    const CDoublePoint first = m_points[0];
    const CDoublePoint second = *point;
    // The box stays marked on the page while the dialog asks for the height.
    CTachiageDialog dialog;
    const INT_PTR answer = WhileBoxMarked(*this, first, second, [&] { return dialog.DoModal(); });
    if (answer == IDOK && HasLiveView(*this)) {
        CTachiage* mark = MakeMark(first, second, dialog.m_nHeight, dialog.m_nMark);
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(mark), 0);
    }
    Start();
    ShowInputBar();
}

int CPDTachiage::Back()
{
    return DropBand(*this, true);
}

int CPDTachiage::Cancel()
{
    return Back();
}
