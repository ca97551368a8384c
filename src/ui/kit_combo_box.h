#pragma once
// The program's combo box: a class of its own only so that what a screen reader is told of it is
// the program's (window.cpp). Qt looks for the accessible interface of a combo under its class's
// name, and would take its own for QComboBox.

#include <QComboBox>

namespace ui {

class KitComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
};

}  // namespace ui
