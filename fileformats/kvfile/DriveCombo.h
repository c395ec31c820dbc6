#pragma once
// CDriveCombo: the drive list of the directory chooser, an owner-drawn combo
// box showing each drive with the icon of its kind and, for a network
// drive, its remote name.

#include "platform/gdi/Bitmap.h"
#include "platform/win/ComboBox.h"

#include <functional>
#include <vector>

class CDriveCombo : public CComboBox {
public:
    struct Drive {
        wchar_t letter = 0;      // lower case
        UINT type = 0;           // DRIVE_...
        CString remoteName;      // empty for a local drive
    };
    // Where drives come from: letters a to z in order. Tests hand in their own.
    using DriveSource = std::function<std::vector<Drive>()>;

    CDriveCombo();

    // The drives of the machine: each letter of the drive table whose root
    // answers, with its network connection name.
    static std::vector<Drive> MachineDrives();
    // Replaces the source for every combo made afterwards; empty restores it.
    static void SetDriveSource(DriveSource source);
    static std::vector<Drive> CurrentDrives();

    // Empties the list and the table, then adds one item per drive.
    void Fill(const std::vector<Drive>& drives);
    int DriveCount() const { return m_count; }
    const Drive& DriveAt(int index) const { return m_drives[index]; }
    // The index of the drive with this letter (case ignored); -1 when none.
    int FindLetter(wchar_t letter) const;
    // The text drawn for a drive: "%c:%s" of the letter and remote name.
    static CString ItemText(const Drive& drive);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // The dialog polls the selection; the notification itself changes nothing.
    afx_msg void OnSelChange() {}

private:
    CBitmap m_icons;
    Drive m_drives[26];
    int m_count = 0;

    DECLARE_MESSAGE_MAP()
};
