#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QWidget>

KELVORA_SCREENS_API_BEGIN

// The picture of a label sheet's dimensions: the top-left corner of a sheet with its labels and
// arrows for the margins, pitches, label size and counts.
class LabelDimensionsPicture : public QWidget
{
    Q_OBJECT
public:
    explicit LabelDimensionsPicture(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(393, 193); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Label Dimensions": the picture and an OK button, shown modally over page setup.
class frmLabelDimensions : public QDialog
{
    Q_OBJECT
public:
    explicit frmLabelDimensions(QWidget *parent = nullptr);
};

KELVORA_SCREENS_API_END
