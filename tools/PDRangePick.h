#pragma once
// CPDRangePick: the range pick commands that only gather elements on the
// page and hand them to the view: a click toggles the nearest element, a
// spanned rectangle toggles every element in it; the floating Decision bar
// shows while something is selected, and deciding hands the selection to
// the view by the command's own id. The three commands differ only in what
// they pick, what they say and where they hand over.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"


struct KvRangePickKind {
    UINT nameId;
    UINT promptId;
    UINT notFoundId;
    unsigned mask;
    UINT handOverId;
    int snapFilter;
    bool msMnOnly;       // only symbols with *MS/*MN
    bool kpKnOnly;       // only symbols with *KP/*KN, search visibility option
    bool referenceBar;   // the Reference Position field
};

class CPDRangePick : public CPDFunc {
public:
    explicit CPDRangePick(const KvRangePickKind& kind) : m_kind(kind) {}
    ~CPDRangePick() override;

    KV_COMMAND_STEPS_DECLARE
    int HasInput() override;
    int WantsSnap() override { return 0; }
    int CanDecide() override;
    void ShowInputBar() override;
    void ToggleInputMode() override {}
    int GetSnapFilter() override { return m_kind.snapFilter; }

    const KvRangePickKind& Kind() const { return m_kind; }

private:
    // Drops what this command may not take from a found list.
    void Filter(CObList& list) const;
    void Toggle(CObList* found);
    void Repaint(CEntity* e, bool unselected);

    KvRangePickKind m_kind;
};

// Parts Layout (kind 4): parts-list elements, handed over with 33594.
class CPDPartsLayout : public CPDRangePick {
public:
    CPDPartsLayout();
};

// Panel Wires (kind 5): symbols with *MS/*MN, handed over with 33608.
class CPDBackWire : public CPDRangePick {
public:
    CPDBackWire();
};

// Batch Alteration for External Device Name (kind 6): symbols with *KP or
// *KN, handed over with 33617.
class CPDDeviceChange : public CPDRangePick {
public:
    CPDDeviceChange();
};
