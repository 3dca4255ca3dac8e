#include "gui/network/NetworkNotices.h"

#include <QMessageBox>

namespace quorvalen::gui {

NetworkNotices::NetworkNotices(QObject* parent)
    : QObject(parent)
{}

NetworkNotices::~NetworkNotices()
{
    delete m_box;
}

void NetworkNotices::show(const QString& text)
{
    if (!m_box) {
        m_texts.clear();
        m_older = 0;
        m_box =
            new QMessageBox(QMessageBox::Information, QStringLiteral("Quorvalen"), QString(), QMessageBox::Ok, m_owner);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        m_box->setWindowModality(Qt::NonModal);
        m_box->setTextFormat(Qt::PlainText);
    }
    if (!m_texts.contains(text)) {
        m_texts.append(text);
        if (m_texts.size() > KeptNotices) {
            m_texts.removeFirst();
            ++m_older;
        }
        refresh();
    }
    m_box->show();
    m_box->raise();
    emit shown(text);
}

void NetworkNotices::refresh()
{
    QString text = m_texts.join(QStringLiteral("\n\n"));
    if (m_older > 0) {
        text += tr("\n\n(%n earlier notice(s) not shown)", nullptr, m_older);
    }
    m_box->setText(text);
}

} // namespace quorvalen::gui
