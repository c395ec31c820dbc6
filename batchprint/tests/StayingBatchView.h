#pragma once
// The run's drawing view without the print its initial update starts, so
// the window stays for the user (its class object is made in
// TextInputRoadTest.cpp).

#include "batchprint/BatchView.h"

class CStayingBatchView : public CBatchView {
    DECLARE_DYNCREATE(CStayingBatchView)
public:
    void OnInitialUpdate() override { CLentraxView::OnInitialUpdate(); }
};
