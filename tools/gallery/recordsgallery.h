#pragma once

// The records pages for the pictures, as the context property records: results of made-up
// attempts of the demo paper, and stored history and saved doubts.

#include "resultscreenstate.h"

#include <QObject>
#include <QString>

class RecordsGallery : public QObject {
  Q_OBJECT

public:
  // mixed (right, wrong and unanswered, average speed), nothing (no answer, the timer ran out),
  // negative (wrong answers only, fast). Stores nothing.
  Q_INVOKABLE quorval::ResultScreenState *result(const QString &kind) const;
  // Fills (records) or empties (empty) the stored history and saved doubts; true.
  Q_INVOKABLE bool fill(const QString &kind) const;
};
