#pragma once
// The paper header of a wizard paper, kept in section 卷头信息 of AppConfig.
#include <QString>

namespace quorlin::wizard {

struct PaperHeader {
  QString school;    // 学校
  QString term;      // 学期
  QString grade;     // 年级
  QString examType;  // 考试类型
  QString setter;    // 命题人
  bool showSource = false;  // 显示来源: "真" / "假"
};

// Writes all six keys, in the order 学校, 学期, 年级, 考试类型, 命题人, 显示来源.
// False when the file cannot be written.
bool savePaperHeader(const PaperHeader& header);
// Missing keys read as empty texts; only a 显示来源 of exactly "真" shows sources.
PaperHeader readPaperHeader();

}  // namespace quorlin::wizard
