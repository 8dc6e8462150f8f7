/*
 * Gives QPlainTextEdit a font size in pixels and an input method name, both also reachable by name
 * as Qt properties.
 */
#pragma once

#include <QPlainTextEdit>

// The multi-line memo: plain text, lines wrapped at its width.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(QString imeName READ imeName WRITE setImeName)

public:
    explicit TMemo(QWidget *parent = nullptr);

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);

    QString imeName() const { return m_imeName; }
    // Only stores the name: a memo that already has the focus requests it at its next focus in.
    void setImeName(const QString &name) { m_imeName = name; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_imeName;
};
