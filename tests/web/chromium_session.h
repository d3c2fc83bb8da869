#pragma once
// Headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe). A page is
// loaded, waited for until it reports that it is done, and only then photographed: the page's own
// asynchronous work (fetches, inflating a PNG or EXR, compiling shaders) never races a time budget, however
// slow the machine is.

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace korvel {

// What a page showed once it settled.
struct LoadedPage {
  QString State;  // the page's <body data-state>, empty when it never set one in time
  QString Dom;    // the whole document as it stood then
  QImage Shot;    // the viewport, RGB32; null when no screenshot could be taken
  QString Problem;  // why the page could not be loaded or read, if it could not
  QJsonValue Settled;  // what the settling expression gave, if one was given
};

class ChromiumSession {
 public:
  // Starts chromium headless with these extra arguments; Started() says whether it answers.
  ChromiumSession(const QString& chromium, const QStringList& arguments);
  ~ChromiumSession();
  ChromiumSession(const ChromiumSession&) = delete;
  ChromiumSession& operator=(const ChromiumSession&) = delete;

  bool Started() const { return started_; }

  // Opens url in a new tab with a viewport of size and waits up to timeoutMs for <body data-state> to be
  // set; a drawn page gets two more frames to present what it drew before the screenshot. settle, when
  // given, is a JavaScript expression evaluated (and awaited) once the page has drawn, before those frames.
  LoadedPage Load(const QString& url, QSize size, int timeoutMs, const QString& settle = {});

 private:
  // The result of one command, or an object with "error" when it failed or no answer came in time.
  QJsonObject Call(const QString& method, const QJsonObject& params, const QString& session = {}, int timeoutMs = 30000);
  // A JavaScript expression's value in the page (awaited when it is a promise).
  QJsonObject Evaluate(const QString& session, const QString& expression, bool awaitPromise = false);
  bool ReadMessage(QByteArray& message, int timeoutMs);

  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int nextId_ = 1;
  QByteArray unread_;
  bool started_ = false;
};

}  // namespace korvel
