#pragma once
// The example pictures beside the catalogue tree and the type list, drawn in
// code: a sample knowledge structure and a sample list of question types.
#include <QWidget>

namespace quorlin::bank {

class ExamplePicture : public QWidget {
 public:
  enum class Kind { Catalogue, Types };
  ExamplePicture(Kind kind, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace quorlin::bank
