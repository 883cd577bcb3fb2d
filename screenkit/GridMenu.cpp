/*
 * Builds and runs the grid's right-click menu and carries out the chosen item. Each action carries
 * an item number in its data; ShowGridMenu runs the menu modally and dispatches on that number.
 * Row height and font size both go through changeGridValue, which asks via askGridValue (re-asking
 * through askText until the answer is in range), applies the value and stores the answer in the
 * window's settings file. The reset item deletes that settings file after a yes/no question.
 */
#include "screenkit/GridMenu.h"

#include "platform/ProgramTitle.h"
#include "records/modConvert.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"

#include <QAction>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The input box: the answer, or "" when the user cancels.
QString askText(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog box(owner);
    box.setObjectName(u"InputBox"_s);
    box.setWindowTitle(title.isEmpty() ? g_sAppTitle : title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setInputMode(QInputDialog::TextInput);
    // Cancel and an emptied box both come back as empty text, so callers treat them alike.
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

// Asks for a row height or font size until the answer is 0 or 8 to 20;
// "" when the user gave up.
QString askGridValue(QWidget *owner, const QString &prompt, const QString &title, int current)
{
    // Each re-ask offers the current value again, not the rejected answer: 25 asks again, while
    // 8.5 or 0 is returned.
    for (;;) {
        const QString answer = askText(owner, prompt, title, QString::number(current));
        if (answer.isEmpty())
            return QString();
        const double value = ValNumber(answer);
        if (value == 0 || (value >= 8 && value <= 20))
            return answer;
    }
}

// One value of the grid menu: asked with the value the grid shows, applied
// with set (0 puts the grid's defaults back) and kept under key in the
// window's settings file.
void changeGridValue(QWidget *window, SpreadGrid *grid, double shown, const QString &prompt, const QString &title,
                     void (*set)(SpreadGrid *, double), const QString &key)
{
    // The shown value is floored: a row height of 14.6 is offered as 14, and answering 14 changes
    // nothing and saves nothing.
    const int current = int(std::floor(shown));
    const QString answer = askGridValue(window, prompt, title, current);
    if (answer.isEmpty())
        return;
    const double value = ValNumber(answer);
    if (value == current)
        return;
    // 0 calls ApplyGridFont instead of set, and the answer "0" is still written to the settings
    // file.
    if (value == 0)
        ApplyGridFont(grid);
    else
        set(grid, value);
    if (window)
        SaveSpreadIni_Gn(window, grid, key, answer);
}

void resetSettings(QWidget *window, SpreadGrid *grid)
{
    const QString question = u"해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n"
                             u", 줄높이, 글자크기등이 모두 초기화 됩니다.\r\n\r\n"
                             u"초기화 하시겠습니까?"_s;
    if (MsgYesNo(question, QString(), true) != vbYes)
        return;
    // With no window there is no settings file to delete; the grid's font is still reset.
    if (window)
        DelFormIni(window->objectName());
    ApplyGridFont(grid);
    MsgInfo(u"초기화를 완료하였습니다.\r\n\r\n현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."_s);
}

} // namespace

void ShowGridMenu(QWidget *window, SpreadGrid *grid)
{
    if (!grid)
        return;
    QMenu menu(grid);
    menu.setObjectName(u"GridMenu"_s);
    auto add = [&menu](const QString &text, int item) { menu.addAction(text)->setData(item); };
    add(u"그리드 줄높이 변경"_s, 1);
    add(u"글자크기        변경"_s, 2);
    menu.addSeparator();
    add(u"폼 및 그리드 설정 초기화"_s, 3);
    menu.addSeparator();
    add(u"메    뉴      닫    기"_s, 0);
    QAction *chosen = menu.exec(QCursor::pos());
    // A dismissed menu gives no action and falls to 0, the same as the close item.
    switch (chosen ? chosen->data().toInt() : 0) {
    case 1:
        // Row 1 is read only when the grid has at least one row; otherwise -1 is passed.
        changeGridValue(window, grid, grid->RowHeight(grid->MaxRows() >= 1 ? 1 : -1),
                        u"변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~20, 0:기본값)"_s, u"그리드의 줄높이 변경"_s,
                        SetSheetRowHeight, u"RowHeight"_s);
        break;
    case 2:
        // The font size of cell 1,1 is the value offered as the current one.
        changeGridValue(window, grid, grid->FontSize(1, 1),
                        u"변경할 글자의 크기를 입력하세요.(입력범위: 8~20, 0:기본값)"_s, u"그리드내 글자크기 변경"_s,
                        SetSheetFontSize, u"FontSize"_s);
        break;
    case 3:
        resetSettings(window, grid);
        break;
    default:
        break;
    }
}
