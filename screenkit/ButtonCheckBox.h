#pragma once

#include <QCheckBox>

// A check box drawn as a push button: pressed in while ticked, raised while
// not, and the whole button takes the click. It stays a check box for the
// code that reads or sets its tick.
class ButtonCheckBox : public QCheckBox
{
public:
    explicit ButtonCheckBox(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void initButtonOption(class QStyleOptionButton *option) const;
};
