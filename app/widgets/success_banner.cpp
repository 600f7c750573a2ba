/*
 * Keeps the banner's text, visibility and record id in step by routing every change, closing
 * included, through announce().
 */
#include "widgets/success_banner.h"

namespace orv {

SuccessBanner::SuccessBanner(QWidget* parent) : FormBanner(Kind::Success, QString(), true, parent)
{
    hide();
    connect(this, &FormBanner::closeRequested, this, &SuccessBanner::clear);
}

void SuccessBanner::announce(const QString& text, std::optional<QString> recordId)
{
    m_shown = !text.isEmpty();
    // Empty text drops the id too, so a hidden banner holds no record.
    m_record = m_shown ? std::move(recordId) : std::nullopt;
    setText(text);
    setVisible(m_shown);
}

void SuccessBanner::clear() { announce(QString(), std::nullopt); }

void SuccessBanner::recordDeleted(QWidget* root, const QString& id)
{
    if (!root)
        return;
    // The search covers nested children at any depth.
    for (SuccessBanner* banner : root->findChildren<SuccessBanner*>())
        if (banner->m_shown && (!banner->m_record || *banner->m_record == id))
            banner->clear();
}

} // namespace orv
