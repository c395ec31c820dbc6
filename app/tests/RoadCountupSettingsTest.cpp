// Edit > Count-up/down Setting through the started program: parts that do
// not fit their methods are refused with their messages and the focus on
// the part; the wire-number setting is stored under a name (a name stored
// already asks first, whatever its case) and read back from the list,
// where a rename done before Cancel still takes effect; OK writes the
// settings; a bad count-up part is refused with numbers by reference too,
// and the processed prefixes are kept last row first.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "common/AutoAttributes.h"
#include "common/CountupDevice.h"
#include "devices/AutoCountupDialog.h"
#include "devices/WireNoSetDialogs.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSettingSets.h"
#include "settings/WireNoSet.h"

namespace {

constexpr UINT kCountupSetting = 33201;

CString CountupText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

class AppRoadCountupSettings : public KvRoadProgramTest {
protected:
    void TearDown() override
    {
        StopProgram();
        TheAutoAttributeSettings() = {};
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCountupSettings);

TEST_P(AppRoadCountupSettings, BadPartsAreRefusedAndTheWireSettingIsStoredAndReadByName)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "countup.pdn")));
    CScriptedUser user;
    std::vector<CString> refusals;
    std::vector<int> focused;
    bool loaded = false;
    std::vector<CString> renamedTo;
    bool disabledWhenRefused = false;
    user.OnDialog(CAutoCountupDialog::IDD, [&](CDialogDriver& d) {
        CWnd* dialog = d.Dialog();
        // Every caption and column head is shown whole.
        for (const std::string& fault : KvCheckShownTexts(dialog->GetSafeHwnd()).faults)
            ADD_FAILURE() << fault;
        // The set buttons show pictures: a yellow folder to load, a blue disk
        // to save; no text.
        {
            const CShownPicture shown(dialog->GetSafeHwnd());
            auto pixelsOf = [&](int id, bool (*kind)(COLORREF)) {
                const CRect r = shown.ChildRect(dialog->GetDlgItem(id)->GetSafeHwnd());
                int n = 0;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        n += kind(shown.Pixel(x, y)) ? 1 : 0;
                return n;
            };
            auto yellow = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) > 120 && GetBValue(c) < 100; };
            auto blue = [](COLORREF c) { return GetBValue(c) > 120 && GetBValue(c) > GetRValue(c) + 60; };
            for (int id : {CAutoCountupDialog::IDC_LOAD_ADDRESS, CAutoCountupDialog::IDC_LOAD_WIRE}) {
                EXPECT_GT(pixelsOf(id, yellow), 10) << id;
                EXPECT_EQ(pixelsOf(id, blue), 0) << id;
            }
            for (int id : {CAutoCountupDialog::IDC_SAVE_ADDRESS, CAutoCountupDialog::IDC_SAVE_WIRE}) {
                EXPECT_GT(pixelsOf(id, blue), 10) << id;
                EXPECT_EQ(pixelsOf(id, yellow), 0) << id;
            }
        }
        auto click = [&](int id) {
            d.Check(id);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->GetSafeHwnd()));
        };
        auto tryOk = [&] {
            user.ClearMessageBoxes();
            d.Click(IDOK);
            refusals.push_back(user.LastMessageBoxText());
            CWnd* focus = CWnd::GetFocus();
            focused.push_back(focus != nullptr ? focus->GetDlgCtrlID() : 0);
        };
        // A PLC center of 00G counted in decimal.
        click(CAutoCountupDialog::IDC_PLC_ON);
        d.SetText(CAutoCountupDialog::IDC_PLC_HEAD, L"X");
        d.Select(CAutoCountupDialog::IDC_PLC_HEAD_METHOD, 0);
        d.SetText(CAutoCountupDialog::IDC_PLC_MID, L"00G");
        d.Select(CAutoCountupDialog::IDC_PLC_MID_METHOD, 2);
        tryOk();
        d.SetText(CAutoCountupDialog::IDC_PLC_MID, L"009");
        // A device start number 0G in Hex(0-F).
        click(CAutoCountupDialog::IDC_DEVICE_ON);
        d.Select(CAutoCountupDialog::IDC_DEVICE_METHOD, 2);
        d.SetText(CAutoCountupDialog::IDC_START, L"0G");
        tryOk();
        d.SetText(CAutoCountupDialog::IDC_START, L"0F");

        // The wire-number setting under a name, twice: the second time the
        // name differs only in case and the question is answered No, then Yes.
        click(CAutoCountupDialog::IDC_WIRE_ON);
        click(CAutoCountupDialog::IDC_WIRE_COUNTUP);
        d.SetText(CAutoCountupDialog::IDC_WIRE_HEAD_R, L"R");
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"100");
        d.Select(CAutoCountupDialog::IDC_WIRE_MID_METHOD, 2);
        user.OnDialog(CWireNoSave::IDD, [&](CDialogDriver& save) {
            save.SetText(CWireNoSave::IDC_NAME, L"Panel A");
            save.Click(IDOK);
        });
        d.Click(CAutoCountupDialog::IDC_SAVE_WIRE);
        bool stayed = false;
        user.OnDialog(CWireNoSave::IDD, [&](CDialogDriver& save) {
            save.SetText(CWireNoSave::IDC_NAME, L"panel a");
            user.QueueMessageBoxAnswer(IDNO);
            save.Click(IDOK);
            stayed = save.Dialog()->IsWindowVisible() != FALSE;
            user.QueueMessageBoxAnswer(IDYES);
            save.Click(IDOK);
        });
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"200");
        d.Click(CAutoCountupDialog::IDC_SAVE_WIRE);
        EXPECT_TRUE(stayed) << "No keeps the name dialog open";

        // Read back: the stored center comes into the dialog.
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"999");
        user.OnDialog(CWireNoLoad::IDD, [&](CDialogDriver& load) {
            EXPECT_EQ(load.Items(CWireNoLoad::IDC_LIST).size(), 1u);
            load.Select(CWireNoLoad::IDC_LIST, 0);
            load.Click(IDOK);
            loaded = true;
        });
        d.Click(CAutoCountupDialog::IDC_LOAD_WIRE);
        EXPECT_EQ(d.Text(CAutoCountupDialog::IDC_WIRE_MID), L"200");

        // Renamed in the list, then Cancel: the set is stored under its new
        // name all the same, and nothing is read into the dialog.
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"300");
        user.OnDialog(CWireNoLoad::IDD, [&](CDialogDriver& load) {
            load.Select(CWireNoLoad::IDC_LIST, 0);
            user.OnDialog(CCreateIOEditAddress::IDD, [&](CDialogDriver& edit) {
                edit.SetText(CCreateIOEditAddress::IDC_NAME, L"Panel B");
                edit.Click(IDOK);
            });
            load.Click(CWireNoLoad::IDC_RENAME);
            renamedTo = load.Items(CWireNoLoad::IDC_LIST);
            load.Click(IDCANCEL);
        });
        d.Click(CAutoCountupDialog::IDC_LOAD_WIRE);
        EXPECT_EQ(d.Text(CAutoCountupDialog::IDC_WIRE_MID), L"300");
        // Numbers by reference: the count-up parts are disabled, yet a bad
        // one is still refused.
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"2G");
        click(CAutoCountupDialog::IDC_WIRE_BY_REFERENCE);
        disabledWhenRefused = !d.IsEnabled(CAutoCountupDialog::IDC_WIRE_MID);
        tryOk();
        click(CAutoCountupDialog::IDC_WIRE_COUNTUP);
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"200");
        d.Click(IDOK);
    });
    // Processed prefixes A, B, C (head first) are stored last row first.
    TheCountupDevices().Clear();
    for (const wchar_t* prefix : {L"A", L"B", L"C"})
        TheCountupDevices().devices.AddTail(new CCountupDevice(prefix, L"1"));
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kCountupSetting));
    CScriptedUser::Pump();
    std::vector<CString> shownRows;
    user.OnDialog(CAutoCountupDialog::IDD, [&](CDialogDriver& d) {
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(d.Control(CAutoCountupDialog::IDC_LIST)));
        for (int row = 0; list != nullptr && row < list->GetItemCount(); ++row)
            shownRows.push_back(list->GetItemText(row, 0));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kCountupSetting));
    CScriptedUser::Pump();
    TheCountupDevices().Clear();
    EXPECT_EQ(shownRows, (std::vector<CString>{L"C", L"B", L"A"})) << "the next opening lists C, B, A";
    EXPECT_TRUE(loaded);
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[2], CountupText(24727));
    EXPECT_TRUE(disabledWhenRefused);
    EXPECT_EQ(refusals[0], CountupText(24727));
    EXPECT_EQ(focused[0], CAutoCountupDialog::IDC_PLC_MID);
    EXPECT_EQ(refusals[1], CountupText(24726));
    EXPECT_EQ(focused[1], CAutoCountupDialog::IDC_START);
    // OK wrote the settings.
    EXPECT_TRUE(TheAutoAttributeSettings().address.countUp);
    EXPECT_EQ(TheAutoAttributeSettings().address.parts.middle, L"009");
    EXPECT_TRUE(TheAutoAttributeSettings().wireNumber.countUp);
    EXPECT_EQ(TheAutoAttributeSettings().wireNumber.method, 1) << "counted, as the radio button says";
    EXPECT_EQ(TheAutoAttributeSettings().wireNumber.middle, L"200");
    EXPECT_EQ(renamedTo, std::vector<CString>{L"Panel B"});
    CStringArray names;
    ASSERT_EQ(GetWireNumberSetNames(names), 1);
    EXPECT_EQ(names[0], L"Panel B");
    CWireNoSet stored;
    ASSERT_TRUE(LoadWireNumberSet(names[0], stored));
    EXPECT_EQ(stored.m_strMid, L"200");
}
