#pragma once
// CAssistGridDialog: asks for the auxiliary grid laid over a dragged
// rectangle: the column and row pitch (typed units) and whether the grid is
// drawn as lines or as dots at the crossings. Every use starts from zero.

#include "platform/win/Dialog.h"

class CAssistGridDialog : public CDialog {
public:
    enum { IDD = 412 };
    enum { IDC_X_PITCH = 1138, IDC_Y_PITCH = 1139, IDC_GRID_TYPE = 1514 };
    enum { TypeGrid = 0, TypeDot = 1 };

    explicit CAssistGridDialog(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double m_dXPitch = 0.0;
    double m_dYPitch = 0.0;
    int m_nType = TypeGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
