#pragma once

#include <QRect>
#include <QSize>

// Where the six regions of the main window go, for its inner size and the
// regions shown. Measures in pixels (the window's design in twips / 15);
// regions are 1 pixel apart.
struct MainLayoutInput {
    QSize inner;
    bool buttonsVisible = true;
    bool clientInfoVisible = true;
    bool totalVisible = true;
    int buttonsWidth = 109;       // pnlButtons
    int clientInfoHeight = 113;   // pnlClientInfo
    int listSetupHeight = 38;     // pnlListSetup
    int totalHeight = 22;         // spTotal
    int listDetailHeight = 34;    // pnlListDetail
};

struct MainLayoutRects {
    QRect buttons;
    QRect clientInfo;
    QRect listSetup;
    QRect list;
    QRect total;
    QRect listDetail;
};

MainLayoutRects ArrangeRegions(const MainLayoutInput &in);
