#pragma once

#include <QEvent>

// WM_BILLADDPRODUCT: posted to the bill editor by the product picker and the barcode field to
// add a line for a product. Being posted, it arrives after the sender's current event, and
// several arrive in the order they were posted.
class BillAddProductEvent : public QEvent
{
public:
    static constexpr QEvent::Type WM_BILLADDPRODUCT = QEvent::Type(QEvent::User + 0x0BD2);

    explicit BillAddProductEvent(qint64 modelId) : QEvent(WM_BILLADDPRODUCT), m_modelId(modelId) {}
    qint64 modelId() const { return m_modelId; }

private:
    qint64 m_modelId;
};
