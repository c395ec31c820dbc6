#pragma once
// What a reader made of a drawing file's fixed parts (its decoded header,
// its page table and FAT), kept on the reading thread while the file stays
// as it was: a drawing is read page by page, and each page read would read
// and decode the same header and tables again. Each reader keeps its own
// kind of object; a file with another stamp (CDrawingFile::KeepableStamp)
// never finds it.

#include "fileformats/kvfile/DrawingFile.h"

#include <array>
#include <cstddef>
#include <memory>

template <class T>
class CKeptPerFile {
public:
    // The object kept for the file as it is now; null when none is, or when
    // the file may not be kept (then stamp and keepable say so for Keep).
    static std::shared_ptr<const T> Find(CDrawingFile& file, CDrawingFile::Stamp& stamp, bool& keepable)
    {
        keepable = file.KeepableStamp(stamp);
        if (!keepable)
            return nullptr;
        for (const Slot& slot : t_slots)
            if (slot.value && slot.stamp == stamp)
                return slot.value;
        return nullptr;
    }
    // Keeps the object for later reads of the file with that stamp, in place
    // of the oldest one kept.
    static void Keep(const CDrawingFile::Stamp& stamp, std::shared_ptr<const T> value)
    {
        for (Slot& slot : t_slots)
            if (slot.value && slot.stamp.device == stamp.device && slot.stamp.inode == stamp.inode) {
                slot = Slot{stamp, std::move(value)};
                return;
            }
        t_slots[t_next] = Slot{stamp, std::move(value)};
        t_next = (t_next + 1) % kSlots;
    }
    // Drops everything kept on this thread.
    static void Forget()
    {
        t_slots = {};
        t_next = 0;
    }

private:
    // A few drawings open at once (a copy between two, a compare).
    static constexpr std::size_t kSlots = 4;
    struct Slot {
        CDrawingFile::Stamp stamp;
        std::shared_ptr<const T> value;
    };
    static inline thread_local std::array<Slot, kSlots> t_slots{};
    static inline thread_local std::size_t t_next = 0;
};
