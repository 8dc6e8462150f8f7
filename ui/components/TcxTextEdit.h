#pragma once

#include <QLineEdit>

// A flat single-line editor. It tells of every mouse press, the second press
// of a double click included, after its own handling of it.
class TcxTextEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(QString imeName READ imeName WRITE setImeName)

public:
    explicit TcxTextEdit(QWidget *parent = nullptr);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);

    QString imeName() const { return m_imeName; }
    void setImeName(const QString &name) { m_imeName = name; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int flatMargin = 2;

    bool m_flat = false;
    QString m_imeName;
};
