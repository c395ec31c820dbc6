/*
 * Keeps the key bindings in a plain list that is searched from the front, so the first match
 * decides. A command may have several bindings, and Find, Assign and Remove act on the first of
 * them. Assign does no checking of its own: callers ask IsAssignable first, which combines the
 * fixed reserved keys with a search of the list. Save and Load turn the list into fixed-size
 * records and back, and KeyText gives the text shown to the user.
 */
#include "app/ShortcutTable.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Bytes 4 to 7 hold the command and 8 to 9 the key, both low byte first, and byte 10 the
// modifiers; the others are written as 0. Command 33003 (0x80EB) with key 81 gives 00 00 00 00 EB
// 80 00 00 51 00 00 00.
constexpr size_t kShortcutRecordBytes = 12;

struct KvKeyNameRow {
    WORD key;
    const wchar_t* name;
};

// Digits and letters are absent because KeyName makes their names from the code itself.
const KvKeyNameRow kKeyNames[] = {
    {106, L"*"},   {107, L"+"},   {109, L"-"},   {110, L"."},   {111, L"/"},   {112, L"F1"},  {113, L"F2"},
    {114, L"F3"},  {115, L"F4"},  {116, L"F5"},  {117, L"F6"},  {118, L"F7"},  {119, L"F8"},  {120, L"F9"},
    {121, L"F10"}, {122, L"F11"}, {123, L"F12"}, {124, L"F13"}, {125, L"F14"}, {126, L"F15"}, {127, L"F16"},
    {128, L"F17"}, {129, L"F18"}, {130, L"F19"}, {131, L"F20"}, {132, L"F21"}, {133, L"F22"}, {134, L"F23"},
    {135, L"F24"},
};

}  // namespace

// Adds to whatever the list holds, so a second call would double the entries. Commands 33011 and
// 33012 each get two keys.
void CShortcutTable::AddDefaults()
{
    static const CShortcut kDefaults[] = {
        {33011, 78, 0}, {33011, 110, 0}, {33012, 66, 0}, {33012, 98, 0}, {33883, 73, 2},
        {33384, 70, 2}, {33016, 90, 0},  {33886, 75, 2}, {33003, 81, 0},
    };
    for (const CShortcut& s : kDefaults)
        m_list.push_back(std::make_unique<CShortcut>(s.m_nCommand, s.m_wKey, s.m_bModifiers));
}

int CShortcutTable::FindCommand(WORD key, BYTE modifiers) const
{
    for (const auto& s : m_list)
        if (s->m_wKey == key && s->m_bModifiers == modifiers)
            return s->m_nCommand;
    // 0 can stand for "none" because Load refuses a record with command 0.
    return 0;
}

CShortcut* CShortcutTable::Find(int command) const
{
    for (const auto& s : m_list)
        if (s->m_nCommand == command)
            return s.get();
    return nullptr;
}

void CShortcutTable::Assign(int command, WORD key, BYTE modifiers)
{
    if (CShortcut* s = Find(command)) {
        s->m_wKey = key;
        s->m_bModifiers = modifiers;
        return;
    }
    m_list.push_back(std::make_unique<CShortcut>(command, key, modifiers));
}

bool CShortcutTable::Remove(int command)
{
    for (auto it = m_list.begin(); it != m_list.end(); ++it)
        if ((*it)->m_nCommand == command) {
            // erase invalidates the iterator, so the loop must be left at once.
            m_list.erase(it);
            return true;
        }
    return false;
}

bool CShortcutTable::Save(const CString& path) const
{
    std::string bytes;
    for (const auto& s : m_list) {
        unsigned char record[kShortcutRecordBytes] = {};
        const auto command = static_cast<std::uint32_t>(s->m_nCommand);
        // Shifting fixes the byte order in the file whatever the machine's own order is.
        for (int i = 0; i < 4; ++i)
            record[4 + i] = static_cast<unsigned char>(command >> (8 * i));
        record[8] = static_cast<unsigned char>(s->m_wKey & 0xFF);
        record[9] = static_cast<unsigned char>(s->m_wKey >> 8);
        record[10] = s->m_bModifiers;
        bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    // Through a temporary file beside it, so a failed write leaves the old
    // bindings whole.
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
}

bool CShortcutTable::Load(const CString& path)
{
    std::ifstream in(KvNativePath(path), std::ios::binary);
    if (!in)
        return false;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file passes and loads as an empty list, which is what Save writes when all bindings
    // are gone.
    if (bytes.size() % kShortcutRecordBytes != 0)
        return false;
    // Built aside and moved in only after every record has passed, so a bad record cannot leave
    // half a list.
    std::vector<std::unique_ptr<CShortcut>> list;
    for (size_t at = 0; at < bytes.size(); at += kShortcutRecordBytes) {
        const auto* r = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        std::uint32_t command = 0;
        // Widened before the shift, since a byte of 128 or more shifted by 24 would not fit a
        // signed int.
        for (int i = 0; i < 4; ++i)
            command |= static_cast<std::uint32_t>(r[4 + i]) << (8 * i);
        const WORD key = static_cast<WORD>(r[8] | (r[9] << 8));
        const BYTE modifiers = r[10];
        if (modifiers > 3 || key == 0 || key > 0xFE || static_cast<int>(command) <= 0 || command > 0xFFFF)
            return false;
        list.push_back(std::make_unique<CShortcut>(static_cast<int>(command), key, modifiers));
    }
    m_list = std::move(list);
    return true;
}

bool CShortcutTable::IsReserved(WORD key, BYTE modifiers)
{
    switch (modifiers) {
    case 0:
        return (key >= '0' && key <= '9') || key == 112 || key == 117 || key == 121;
    case 1:
        return key == 112 || key == 117;
    case 2:
        return key == 'C' || key == 'N' || key == 'O' || key == 'P' || key == 'S' || key == 'V' || key == 'X' ||
               key == 'Z';
    // Shift and Ctrl together (3) reserve nothing.
    default:
        return false;
    }
}

bool CShortcutTable::IsAssignable(WORD key, BYTE modifiers) const
{
    return !IsReserved(key, modifiers) && FindCommand(key, modifiers) == 0;
}

CString CShortcutTable::KeyName(WORD key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return CString(static_cast<wchar_t>(key));
    for (const auto& row : kKeyNames)
        if (row.key == key)
            return row.name;
    return CString();
}

CString CShortcutTable::KeyText(WORD key, BYTE modifiers)
{
    const CString name = KeyName(key);
    if (name.IsEmpty())
        return CString();
    // Shift is named before Ctrl; key 112 with modifiers 2 gives [Ctrl]+'F1'.
    const wchar_t* prefix = modifiers == 3 ? L"[Shift]+[Ctrl]+" : modifiers == 2 ? L"[Ctrl]+" : modifiers == 1 ? L"[Shift]+" : L"";
    CString text;
    text.Format(L"%s'%s'", prefix, name.GetString());
    return text;
}
