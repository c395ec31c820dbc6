#pragma once
// CDiffData: one entry of a comparison's difference list: a band of
// circuit lines in which the current circuit differs from the kept one.
// Lines count from 1 at the top of the grid.

class CDiffData {
public:
    int m_nFirstLine = 0;
    int m_nLastLine = 0;
    int m_nSecond = 0;   // cells of the band that differ, at least 1

    bool operator==(const CDiffData& o) const
    {
        return m_nFirstLine == o.m_nFirstLine && m_nLastLine == o.m_nLastLine && m_nSecond == o.m_nSecond;
    }
};
