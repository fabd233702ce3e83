// Writes attempts and saved doubts into a preference file as the application does, one after the
// other, saying each on stdout once it is stored; tst_killedwrites kills it at random moments.
//   quorval-test-recordwriter FILE FIRST COUNT
// Write i (from FIRST) stores attempt i when i is even and saved doubt i when it is odd.

#include "historyrecords.h"
#include "preferencestore.h"
#include "recordwrites.h"
#include "saveddoubts.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4)
    return 2;
  quorval::PreferenceStore store(QString::fromLocal8Bit(argv[1]));
  const int first = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  std::printf("ready\n");
  std::fflush(stdout);
  for (int i = first; i < first + count; ++i) {
    if (!quorval::killedwrites::write(store, i))
      return 1;
    std::printf("%d\n", i);
    std::fflush(stdout);
  }
  return 0;
}
