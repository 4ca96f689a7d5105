#include "support/pooled_threads.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

namespace tavri {

namespace {

// The name Qt gives each thread of a pool, as the system keeps it.
constexpr char kPooledName[] = "Thread (pooled)";

}  // namespace

int PooledThreadCount() {
  int n = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kPooledName) ++n;
  }
  return n;
}

bool EndPooledThreads(int ms) {
  const QDeadlineTimer deadline(ms);
  // Ends the idle threads as well; each has then finished its run but may still be leaving.
  QThreadPool::globalInstance()->waitForDone(ms);
  while (PooledThreadCount() > 0) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

}  // namespace tavri
