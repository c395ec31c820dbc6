#pragma once
// CEntityPropertyDialog: the property dialog of one entity. Every kind's
// dialog is a template of its own; the values it shows are a list of fields
// bound to the template's controls by number, so one class serves them all.
// The dialog edits the fields only; the caller writes the changed ones back
// into the entity.

#include "platform/win/Dialog.h"

#include <vector>

struct CEntityPropertyField {
    enum Kind {
        Number,     // a real number in drawing units
        Angle,      // stored in radians, shown in degrees
        Degrees,    // stored and shown in degrees
        Text,       // one line
        Lines,      // several lines; CR LF in the control, LF... as stored
        Check,      // 0 or 1
        Choice,     // index into a drop-down list of string-table names
    };

    int id = 0;                 // control number in the template
    Kind kind = Number;
    double value = 0.0;         // Number, Angle (radians), Degrees, Check, Choice
    CString text;               // Text, Lines
    double minValue = -1e9;
    double maxValue = 1e9;
    int maxChars = 0;           // Text, Lines: 0 for no limit
    std::vector<UINT> choices;  // Choice: string numbers of the items
    bool readOnly = false;      // shown, never read back

    // The value as the dialog shows it (degrees for an angle).
    double Shown() const;
    // Takes a value as the dialog shows it.
    void TakeShown(double shown);
};

class CEntityPropertyDialog : public CDialog {
public:
    CEntityPropertyDialog(UINT templateId, std::vector<CEntityPropertyField> fields, CWnd* parent = nullptr);

    // The field with this control number; null when the dialog has none.
    const CEntityPropertyField* Field(int id) const;
    // TRUE when the user changed the field (compared as the dialog shows it,
    // so an angle that was only shown is not rounded on the way back).
    BOOL IsChanged(int id) const;
    BOOL IsAnyChanged() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::vector<CEntityPropertyField> m_original;
    std::vector<CEntityPropertyField> m_fields;
    // Shown values in a form DDX can write to; kept across validation
    // failures so a refused entry stays on screen.
    std::vector<double> m_shown;
    std::vector<int> m_flags;
};
