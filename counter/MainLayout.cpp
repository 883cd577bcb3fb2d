/*
 * Places the button column down the left side and stacks the other five regions in the width to
 * its right. A hidden region gives up both its size and its 1-pixel gap, and the list takes
 * whatever height is left.
 */
#include "counter/MainLayout.h"

#include <algorithm>

MainLayoutRects ArrangeRegions(const MainLayoutInput &in)
{
    MainLayoutRects r;
    const int width = in.inner.width();
    const int height = in.inner.height();
    const int b = in.buttonsVisible ? in.buttonsWidth + 1 : 0;
    r.buttons = QRect(0, 0, in.buttonsWidth, height);

    const int c = in.clientInfoVisible ? in.clientInfoHeight + 1 : 0;
    const int left = r.buttons.left() + b;
    r.clientInfo = QRect(left, 0, std::max(0, width - left), in.clientInfoHeight);
    r.listSetup = QRect(left, r.clientInfo.top() + c, r.clientInfo.width(), in.listSetupHeight);

    const int t = in.totalVisible ? in.totalHeight + 1 : 0;
    const int listTop = r.listSetup.top() + in.listSetupHeight + 1;
    // For example, with every region shown at 1000x700: left is 110, and the list starts at row
    // 153 with a height of 700-114-38-34-23-2 = 489 rows. The total then starts at row 643, and
    // the detail at row 666, ending on row 699.
    const int listHeight = height - c - in.listSetupHeight - in.listDetailHeight - t - 2;
    r.list = QRect(left, listTop, r.clientInfo.width(), std::max(0, listHeight));

    const int listBottom = listTop + r.list.height();   // one past the last pixel
    r.total = QRect(left, listBottom + (in.totalVisible ? 1 : 0), r.clientInfo.width(), in.totalHeight);
    r.listDetail = QRect(left, r.total.top() + (in.totalVisible ? in.totalHeight : 0) + 1, r.clientInfo.width(),
                         in.listDetailHeight);
    return r;
}
