/*
 * Gives the *fs texts of soft-circuit symbols consecutive values, with a separate count for each
 * function name, and loads and stores the settings that steer this. The settings travel in a
 * KvOperandSettings between the allocation run and either the program profile or an INI file with
 * the same section names. The run walks the pages, plans a page's values without touching its
 * texts, hands the plan to KvWritePlannedValues and takes over the advanced counts when that
 * succeeds.
 */
#include "plc/FunctionOperands.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/NumberingText.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"
#include "plc/PlcProfileLists.h"

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace {
const wchar_t kOperandNameSection[] = L"AUTO_FOP_FUNCTION";
const wchar_t kParamSection[] = L"AUTO_FOP_FUNCTION_PARAM";
constexpr DWORD kValueRoom = 1024;
constexpr UINT IDS_PLC_PROCESSING = 24629;

CString OperandNameKey(INT_PTR n)
{
    CString key;
    key.Format(L"NAME_%d", static_cast<int>(n));
    return key;
}

// The buffer is zero-filled and one character longer than the size passed on, so the text is
// terminated in any case; a value longer than 1023 characters arrives cut.
CString IniText(const CString& path, const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    std::vector<wchar_t> buffer(kValueRoom + 1, L'\0');
    GetPrivateProfileString(section, key, fallback, buffer.data(), kValueRoom, path);
    return CString(buffer.data());
}
}  // namespace

void ReadOperandProfile(KvOperandSettings& settings)
{
    settings.names.RemoveAll();
    ReadProfileNameList(kOperandNameSection, settings.names);
    CAppProfile& profile = KvAppShell().GetProfile();
    settings.operandNumber = static_cast<int>(profile.GetProfileInt(kParamSection, L"OPERAND_NB", 1));
    // The key is spelled START_VELUE in the profile and in the settings files alike; changing it
    // in one place would make the reader fall back to 1.
    settings.startValue = profile.GetProfileString(kParamSection, L"START_VELUE", L"1");
    settings.base = static_cast<int>(profile.GetProfileInt(kParamSection, L"BASE", 1));
}

void WriteOperandProfile(const KvOperandSettings& settings)
{
    WriteProfileNameList(kOperandNameSection, settings.names);
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kParamSection, L"OPERAND_NB", settings.operandNumber);
    profile.WriteProfileString(kParamSection, L"START_VELUE", settings.startValue);
    profile.WriteProfileInt(kParamSection, L"BASE", settings.base);
}

BOOL ReadOperandFile(const CString& path, KvOperandSettings& settings)
{
    // A control character as the default tells a missing key from one that is there but empty.
    const wchar_t* missing = L"\x01";
    if (IniText(path, kParamSection, L"OPERAND_NB", missing) == missing)
        return FALSE;
    // Collected apart, so the caller's settings stay whole until the file has been read to its
    // end.
    KvOperandSettings read;
    // Names are numbered from 1 without gaps: with NAME_1, NAME_2 and NAME_4 the loop stops at the
    // missing NAME_3 and takes two names.
    for (int n = 1;; ++n) {
        const CString name = IniText(path, kOperandNameSection, OperandNameKey(n), L"");
        if (name.IsEmpty())
            break;
        read.names.Add(name);
    }
    read.operandNumber = static_cast<int>(GetPrivateProfileInt(kParamSection, L"OPERAND_NB", 1, path));
    read.startValue = IniText(path, kParamSection, L"START_VELUE", L"1");
    read.base = static_cast<int>(GetPrivateProfileInt(kParamSection, L"BASE", 1, path));
    settings.names.RemoveAll();
    for (INT_PTR i = 0; i < read.names.GetSize(); ++i)
        settings.names.Add(read.names[i]);
    settings.operandNumber = read.operandNumber;
    settings.startValue = read.startValue;
    settings.base = read.base;
    return TRUE;
}

BOOL WriteOperandFile(const CString& path, const KvOperandSettings& settings)
{
    // Written whole beside the target, then renamed over it.
    const CString work = path + L".~kv";
    std::error_code error;
    // WritePrivateProfileString changes keys inside an existing file, so a leftover work file with
    // more names would pass its surplus NAME_n keys on. The error is ignored, as there is usually
    // nothing to remove.
    std::filesystem::remove(KvNativePath(work), error);
    BOOL ok = TRUE;
    for (INT_PTR i = 0; i < settings.names.GetSize() && ok; ++i)
        ok = WritePrivateProfileString(kOperandNameSection, OperandNameKey(i + 1), settings.names[i], work);
    CString number;
    number.Format(L"%d", settings.operandNumber);
    ok = ok && WritePrivateProfileString(kParamSection, L"OPERAND_NB", number, work);
    ok = ok && WritePrivateProfileString(kParamSection, L"START_VELUE", settings.startValue, work);
    number.Format(L"%d", settings.base);
    ok = ok && WritePrivateProfileString(kParamSection, L"BASE", number, work);
    if (ok) {
        std::filesystem::rename(KvNativePath(work), KvNativePath(path), error);
        ok = error ? FALSE : TRUE;
    }
    if (!ok)
        std::filesystem::remove(KvNativePath(work), error);
    return ok;
}

int KvAllocateFunctionOperands(CLentraxDoc& doc, const KvOperandSettings& settings, KvPlcPageRun& run)
{
    // One count per name, under the same index as in settings.names, each beginning at the start
    // value.
    std::vector<CString> counters(static_cast<size_t>(settings.names.GetSize()), settings.startValue);
    const int kind = OperandNumberKind(settings.base);
    bool asked = false, allowed = true;
    KvWalkCircuitPages(doc, [&](CWalkedPage& page, int n, CDataContainer& container) {
        CDataContainer* c = &container;
        // Counters move only with a written page: a failed write leaves them
        // (and the texts) as they were.
        std::vector<CString> next = counters;
        KvPlannedValues planned;
        for (INT_PTR i = 0; i < settings.names.GetSize(); ++i) {
            for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
                CEntity* e = c->m_pList->GetNext(pos);
                if (e->m_nType != ENTITY_SYMBOL || e->m_bOriginal)
                    continue;
                auto* symbol = static_cast<CSymbol*>(e);
                bool named = false;
                std::vector<CSymAttText*> operands;
                for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
                    auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
                    const CString code(att->m_Code);
                    // A symbol may carry several *cf texts; one match is enough, and the rest are
                    // then passed over.
                    if (code == L"*cf" && !named)
                        named = CString(att->m_Value).CompareNoCase(settings.names[i]) == 0;
                    else if (code == L"*fs")
                        operands.push_back(att);
                }
                // operandNumber counts from 1, so 2 picks operands[1]; a symbol with a single *fs
                // text is then skipped and uses up no value.
                if (!named || static_cast<int>(operands.size()) < settings.operandNumber)
                    continue;
                CString& counter = next[static_cast<size_t>(i)];
                // The text is planned with the count as it stands before the step: from start
                // value 1 in decimal, the first two matches get 1 and 2.
                planned.emplace_back(operands[static_cast<size_t>(settings.operandNumber - 1)], counter);
                CountUpTextPart(counter, kind, FALSE);
            }
        }
        if (planned.empty())
            return true;
        if (!KvWritePlannedValues(doc, page, n, planned, static_cast<int>(planned.size()), asked, allowed, run))
            return false;
        // If a count stood at 5 and this page took three values, 5 to 7, the next page begins at
        // 8.
        counters = std::move(next);
        return true;
    });
    return run.total;
}
