#pragma once
// CFormatHandle: the format a window shows beside its page. A format of the
// application's cache is kept by its cache serial and asked for at every
// use, so a format the cache dropped (a font change rewrote its file) is
// never reached: the window sees none until it loads the format again. Any
// other container (a drawing's own format page, whose document outlives its
// windows) is kept as given.

class CDataContainer;

class CFormatHandle {
public:
    CFormatHandle() = default;
    // format is valid now (it has just come from the cache or its owner).
    CFormatHandle& operator=(CDataContainer* format);

    CDataContainer* Get() const;
    operator CDataContainer*() const { return Get(); }
    CDataContainer* operator->() const { return Get(); }

private:
    unsigned long long m_nSerial = 0;
    CDataContainer* m_pOwned = nullptr;
};
