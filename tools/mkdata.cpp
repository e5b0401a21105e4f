// Writes the files the program ships with:
//   mkdata ini <utf-8 source> <target>     the INI file in GBK
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

#include "platform/text/Gbk.h"

namespace {

int writeIni(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return 1;
  QString text = QString::fromUtf8(in.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return 1;
  out.write(quorlin::text::toGbk(text));
  return out.commit() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("ini")) return writeIni(args[2], args[3]);
  std::fprintf(stderr, "usage: quorlin-mkdata ini <source> <target>\n");
  return 2;
}
