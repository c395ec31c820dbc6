/*
 * Holds a fixed table of numbered name and mark pairs and moves it between memory and a
 * tab-separated CP932 file. The table owns the objects in its slots, and Load and Free invalidate
 * pointers handed out earlier. Load accepts just the shape that Save writes and skips other lines,
 * while Save refuses texts that would break that shape.
 */
#include "app/PageClasses.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The leading decimal number of a field (0 when it has none), kept wide
// enough that a long run of digits does not wrap into range.
long long LeadingNumber(const std::wstring& field)
{
    size_t at = 0;
    while (at < field.size() && (field[at] == L' ' || field[at] == L'\t'))
        ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == L'-' || field[at] == L'+'))
        negative = field[at++] == L'-';
    long long value = 0;
    while (at < field.size() && field[at] >= L'0' && field[at] <= L'9') {
        // The cap stops overflow: "1234567" ends the loop at 123456, which is still far outside
        // the table and is rejected by Load.
        value = value * 10 + (field[at++] - L'0');
        if (value > 100000)
            break;
    }
    return negative ? -value : value;
}

}  // namespace

CPageClassTable::CPageClassTable() = default;
CPageClassTable::~CPageClassTable() { Free(); }

void CPageClassTable::Free()
{
    for (auto*& slot : m_slots) {
        delete slot;
        slot = nullptr;
    }
}

void CPageClassTable::Load(const CString& path)
{
    Free();
    std::ifstream in(KvNativePath(path), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::wstring text = Cp932ToWide(line);
        std::vector<std::wstring> fields;
        size_t start = 0;
        for (;;) {
            const size_t tab = text.find(L'\t', start);
            // Empty fields are kept, so "3 TAB TAB" still yields three fields and gives slot 3
            // empty texts.
            fields.push_back(text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
            if (tab == std::wstring::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() != 3)
            continue;
        const long long number = LeadingNumber(fields[0]);
        if (number < 0 || number >= kCount)
            continue;
        // When a number occurs twice the later line wins, and the earlier object is freed first.
        delete m_slots[number];
        m_slots[number] = new CUserSetClass(fields[1].c_str(), fields[2].c_str());
    }
    // After this pass Get returns an object for each number from 0 to 255.
    for (auto*& slot : m_slots)
        if (slot == nullptr)
            slot = new CUserSetClass;
}

bool CPageClassTable::IsStorableText(const CString& text)
{
    const std::wstring_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    // A TAB would give the line a fourth field, so Load would skip it; a line break would split
    // it.
    if (view.find_first_of(L"\t\r\n") != std::wstring_view::npos)
        return false;
    return Cp932CanEncode(view);
}

bool CPageClassTable::Save(const CString& path) const
{
    std::string bytes;
    for (int i = 0; i < kCount; ++i) {
        CString name, mark;
        if (m_slots[i] != nullptr) {
            name = m_slots[i]->m_strName;
            mark = m_slots[i]->m_strSign;
        }
        // The whole content is built in memory first, so a bad text in slot 200 stops the save
        // before the file is touched.
        if (!IsStorableText(name) || !IsStorableText(mark))
            return false;
        bytes += std::to_string(i) + '\t' + WideToCp932(name.GetString()) + '\t' + WideToCp932(mark.GetString()) +
                 "\r\n";
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
}

CUserSetClass* CPageClassTable::Get(int number) const
{
    return number >= 0 && number < kCount ? m_slots[number] : nullptr;
}
