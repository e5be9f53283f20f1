#pragma once

#include <QDialog>

// The about box: product title and version.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};
