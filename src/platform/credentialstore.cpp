/*
 * Reads, writes and removes secrets through self-deleting QtKeychain jobs. Each job races its
 * finished signal against a single-shot timer, and a shared Once flag lets whichever fires first
 * call back while the other returns. A read or write failure other than "entry not found", or a
 * timeout, switches the store to memory-only through fallBackToMemory, and later reads and writes
 * use the memory hash. Removal always drops the memory copy and still asks the system store unless
 * memory-only was forced.
 */
#include "credentialstore.h"

#include "platformlog.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace quorval {

namespace {

// Runs callback once: on the job's result or, failing that, on the timeout.
struct Once {
  // Held through a shared_ptr by both the finished handler and the timer lambda, so whichever runs
  // second sees it set.
  bool done = false;
};

bool isBackendFailure(QKeychain::Error e) {
  // A missing entry is a normal answer (a key never stored), not a reason to give up the system
  // store.
  return e != QKeychain::NoError && e != QKeychain::EntryNotFound;
}

} // namespace

CredentialStore::CredentialStore(const QString &service, QObject *parent) : QObject(parent), serviceName(service) {}

void CredentialStore::fallBackToMemory(const QString &reason) {
  memoryOnly = true;
  // memoryOnly is set on every failure, but the warning and the signal come only once per store.
  if (noticeGiven)
    return;
  noticeGiven = true;
  qCWarning(lcPlatform, "no credential store available (%s); keeping the sign-in in memory only", qPrintable(reason));
  Q_EMIT memoryOnlyNotice(QStringLiteral("No system keyring is available: your sign-in will not be remembered."));
}

void CredentialStore::read(const QString &key, ReadCallback done) {
  if (isMemoryOnly()) {
    const auto it = memory.constFind(key);
    done(it == memory.constEnd() ? std::nullopt : std::optional<QString>(*it));
    return;
  }
  auto *job = new QKeychain::ReadPasswordJob(serviceName); // not parented: a running job must finish before it goes
  job->setKey(key);
  job->setAutoDelete(true);
  auto once = std::make_shared<Once>();
  connect(job, &QKeychain::Job::finished, this, [this, job, key, done, once](QKeychain::Job *) {
    if (once->done)
      return;
    once->done = true;
    if (job->error() == QKeychain::NoError) {
      done(job->textData());
    } else if (job->error() == QKeychain::EntryNotFound) {
      done(std::nullopt);
    } else {
      // Answers as a memory-only read would, from values kept in memory after an earlier failure.
      fallBackToMemory(job->errorString());
      const auto it = memory.constFind(key);
      done(it == memory.constEnd() ? std::nullopt : std::optional<QString>(*it));
    }
  });
  // If the job has not answered in time, the read reports nothing and the store turns memory-only;
  // a later finish is ignored.
  QTimer::singleShot(timeoutMs, this, [this, once, done]() {
    if (once->done)
      return;
    once->done = true;
    fallBackToMemory(QStringLiteral("the credential store did not answer"));
    done(std::nullopt);
  });
  job->start();
}

void CredentialStore::write(const QString &key, const QString &value, DoneCallback done) {
  if (isMemoryOnly()) {
    memory.insert(key, value);
    if (done)
      done(true);
    return;
  }
  auto *job = new QKeychain::WritePasswordJob(serviceName); // not parented: a running job must finish before it goes
  job->setKey(key);
  job->setTextData(value);
  job->setAutoDelete(true);
  auto once = std::make_shared<Once>();
  connect(job, &QKeychain::Job::finished, this, [this, job, key, value, done, once](QKeychain::Job *) {
    if (once->done)
      return;
    once->done = true;
    // On a failure the value is kept in memory so later reads in this run find it; done(true) is
    // reported either way.
    if (isBackendFailure(job->error())) {
      fallBackToMemory(job->errorString());
      memory.insert(key, value);
    }
    if (done)
      done(true);
  });
  QTimer::singleShot(timeoutMs, this, [this, key, value, once, done]() {
    if (once->done)
      return;
    once->done = true;
    fallBackToMemory(QStringLiteral("the credential store did not answer"));
    memory.insert(key, value);
    if (done)
      done(true);
  });
  job->start();
}

void CredentialStore::remove(const QString &key, DoneCallback done) {
  // Cleared first, so the memory copy is gone even when the system store fails.
  memory.remove(key);
  if (forcedMemoryOnly) {
    if (done)
      done(true);
    return;
  }
  // Even after a failure has sent reads and writes to memory, the system store may still hold
  // what an earlier run (or this one, before the failure) kept there.
  auto *job = new QKeychain::DeletePasswordJob(serviceName); // not parented: a running job must finish before it goes
  job->setKey(key);
  job->setAutoDelete(true);
  auto once = std::make_shared<Once>();
  const auto failed = [key](const QString &reason) {
    qCWarning(lcPlatform, "could not remove \"%s\" from the credential store (%s)", qPrintable(key),
              qPrintable(reason));
  };
  connect(job, &QKeychain::Job::finished, this, [job, done, once, failed](QKeychain::Job *) {
    if (once->done)
      return;
    once->done = true;
    // A missing entry counts as removed.
    const bool ok = !isBackendFailure(job->error());
    if (!ok)
      failed(job->errorString());
    if (done)
      done(ok);
  });
  // Unlike read and write, a timeout here reports false and does not switch the store to
  // memory-only.
  QTimer::singleShot(timeoutMs, this, [once, done, failed]() {
    if (once->done)
      return;
    once->done = true;
    failed(QStringLiteral("the credential store did not answer"));
    if (done)
      done(false);
  });
  job->start();
}

} // namespace quorval
