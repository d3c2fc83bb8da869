/*
 * Drives a headless Chromium over its DevTools pipe. The constructor spawns the browser with a
 * pipe pair placed on descriptors 3 and 4. Each Call writes one NUL-terminated JSON command and
 * reads NUL-terminated messages until the answer with the same id arrives; nextId_ keeps those ids
 * distinct. Load opens a new tab, attaches a flattened session, sizes the viewport, navigates, and
 * polls the body's data-state until it is non-empty, a problem appears or time runs out. It then
 * may await a settle expression, waits two animation frames, and takes the DOM and a PNG
 * screenshot before closing the tab.
 */
#include "tests/web/chromium_session.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korvel {
namespace {

// Every failure has the same shape, an object with an "error" key, which is what callers test with
// contains("error").
QJsonObject Failure(const QString& why) { return {{QStringLiteral("error"), why}}; }

// A descriptor's copy numbered 10 or above, so that dup2 onto 3 or 4 in the child always makes a new,
// inheritable descriptor (dup2 onto itself would keep close-on-exec).
int AboveFour(int fd) {
  // The parent's copy stays close-on-exec; only the child's dup2 onto 3 or 4 clears it. The
  // original descriptor is closed even when the copy fails and -1 comes back.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

}  // namespace

ChromiumSession::ChromiumSession(const QString& chromium, const QStringList& arguments) {
  std::signal(SIGPIPE, SIG_IGN);  // a browser that died is an error from write(), not the end of the test
  int toChild[2], fromChild[2];
  // Both pipes are close-on-exec, so the child inherits only what the file actions dup onto 3 and
  // 4.
  if (pipe2(toChild, O_CLOEXEC) != 0) return;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  // The parent keeps toChild[1] for commands and fromChild[0] for answers.
  const int childReads = AboveFour(toChild[0]);
  const int childWrites = AboveFour(fromChild[1]);
  toBrowser_ = toChild[1];
  fromBrowser_ = fromChild[0];

  // --remote-debugging-pipe makes Chromium read commands from descriptor 3 and write its messages
  // to 4.
  std::vector<std::string> words{chromium.toStdString(), "--headless", "--remote-debugging-pipe"};
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  words.emplace_back("about:blank");
  std::vector<char*> argv;
  // argv points into the strings held by words, so words must stay unchanged until posix_spawn has
  // returned.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, childReads, 3);
  posix_spawn_file_actions_adddup2(&actions, childWrites, 4);
  const bool spawned = posix_spawn(&pid_, argv.front(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its copies of the child's ends whether or not the spawn worked, so a read on
  // fromBrowser_ sees end of file once the browser is gone.
  close(childReads);
  close(childWrites);
  if (!spawned) {
    pid_ = -1;
    return;
  }
  // The session counts as started only if the browser answers a first command within 60 s.
  started_ = !Call(QStringLiteral("Browser.getVersion"), {}, {}, 60000).contains(QStringLiteral("error"));
}

ChromiumSession::~ChromiumSession() {
  if (pid_ > 0) {
    // Browser.close asks for an orderly exit. The loop checks every 50 ms and kills the browser
    // after 10 s, reaping it either way.
    Call(QStringLiteral("Browser.close"), {}, {}, 5000);
    QElapsedTimer waited;
    waited.start();
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (waited.elapsed() > 10000) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      usleep(50000);
    }
  }
  if (toBrowser_ >= 0) close(toBrowser_);
  if (fromBrowser_ >= 0) close(fromBrowser_);
}

bool ChromiumSession::ReadMessage(QByteArray& message, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    // A read may bring several messages or part of one, so bytes past the first NUL stay in
    // unread_ for the next call.
    if (const qsizetype end = unread_.indexOf('\0'); end >= 0) {
      message = unread_.left(end);
      unread_.remove(0, end + 1);
      return true;
    }
    // The time left is recomputed each round, so timeoutMs bounds the whole wait, not each poll.
    // For example, 5000 ms with 4800 elapsed polls for at most 200 ms.
    const int left = timeoutMs - static_cast<int>(waited.elapsed());
    pollfd ready{fromBrowser_, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, left) <= 0) return false;
    char buffer[65536];
    const ssize_t got = read(fromBrowser_, buffer, sizeof buffer);
    // Zero means the browser closed its end and a negative value is an error; both end the wait as
    // a timeout does.
    if (got <= 0) return false;
    unread_.append(buffer, got);
  }
}

QJsonObject ChromiumSession::Call(const QString& method, const QJsonObject& params, const QString& session, int timeoutMs) {
  if (toBrowser_ < 0) return Failure(QStringLiteral("no browser"));
  const int id = nextId_++;
  QJsonObject command{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
  if (!session.isEmpty()) command[QStringLiteral("sessionId")] = session;
  // Compact JSON carries no raw NUL, so the trailing NUL frames exactly one command.
  const QByteArray bytes = QJsonDocument(command).toJson(QJsonDocument::Compact) + '\0';
  // write may accept only part of the bytes, so the loop resumes where it stopped. With SIGPIPE
  // ignored, a dead browser shows up as put <= 0.
  for (qsizetype written = 0; written < bytes.size();) {
    const ssize_t put = write(toBrowser_, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (put <= 0) return Failure(QStringLiteral("the browser is gone"));
    written += put;
  }
  QElapsedTimer waited;
  waited.start();
  QByteArray message;
  while (ReadMessage(message, timeoutMs - static_cast<int>(waited.elapsed()))) {
    const QJsonObject answer = QJsonDocument::fromJson(message).object();
    if (answer.value(QStringLiteral("id")).toInt() != id) continue;  // an event, or an answer nobody waits for
    // A protocol error becomes the same "error" shape, prefixed with the method's name.
    if (answer.contains(QStringLiteral("error")))
      return Failure(method + QStringLiteral(": ") + answer[QStringLiteral("error")].toObject()[QStringLiteral("message")].toString());
    return answer[QStringLiteral("result")].toObject();
  }
  return Failure(method + QStringLiteral(": no answer"));
}

QJsonObject ChromiumSession::Evaluate(const QString& session, const QString& expression, bool awaitPromise) {
  return Call(QStringLiteral("Runtime.evaluate"),
              {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true},
               {QStringLiteral("awaitPromise"), awaitPromise}},
              session);
}

LoadedPage ChromiumSession::Load(const QString& url, QSize size, int timeoutMs, const QString& settle) {
  LoadedPage page;
  const QJsonObject target = Call(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
  const QString targetId = target[QStringLiteral("targetId")].toString();
  const QJsonObject attached = Call(QStringLiteral("Target.attachToTarget"),
                                    {{QStringLiteral("targetId"), targetId}, {QStringLiteral("flatten"), true}});
  const QString session = attached[QStringLiteral("sessionId")].toString();
  // Without both ids nothing more can be sent. Problem collects whatever error text either call
  // returned.
  if (targetId.isEmpty() || session.isEmpty()) {
    page.Problem = target[QStringLiteral("error")].toString() + attached[QStringLiteral("error")].toString();
    return page;
  }
  // The override makes the viewport exactly size at scale 1, so the screenshot comes out at those
  // pixels.
  Call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
       {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()},
        {QStringLiteral("deviceScaleFactor"), 1}, {QStringLiteral("mobile"), false}},
       session);
  const QJsonObject navigated = Call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}}, session);
  // errorText carries a navigation failure that is reported in the result rather than as a
  // protocol error.
  page.Problem = navigated[QStringLiteral("error")].toString() + navigated[QStringLiteral("errorText")].toString();

  const auto value = [](const QJsonObject& evaluated) -> QJsonValue {
    return evaluated[QStringLiteral("result")].toObject()[QStringLiteral("value")];
  };
  QElapsedTimer waited;
  waited.start();
  // The loop stops on the first non-empty state, whatever its value (such as "drawn" or
  // "no-webgl2"). On timeout State stays empty.
  while (page.Problem.isEmpty() && page.State.isEmpty() && waited.elapsed() < timeoutMs) {
    // Before the navigation commits this reads about:blank, whose body has no state.
    page.State = value(Evaluate(session, QStringLiteral("document.body ? document.body.dataset.state || '' : ''"))).toString();
    if (page.State.isEmpty()) usleep(100000);
  }
  // settle runs only after drawing and is awaited as a promise. Its value is kept in Settled, and
  // an exception or failed call becomes the Problem.
  if (page.State == QStringLiteral("drawn") && !settle.isEmpty()) {
    const QJsonObject settled = Evaluate(session, settle, true);
    page.Settled = value(settled);
    if (settled.contains(QStringLiteral("exceptionDetails")) || settled.contains(QStringLiteral("error")))
      page.Problem = settle + QStringLiteral(" failed: ") + QString::fromUtf8(QJsonDocument(settled).toJson(QJsonDocument::Compact));
  }
  // Two animation frames give the page time to present what it last drew before the capture.
  if (page.State == QStringLiteral("drawn"))
    Evaluate(session, QStringLiteral("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"), true);
  // The DOM is read in every outcome, so a page that failed can still show its markup.
  page.Dom = value(Evaluate(session, QStringLiteral("document.documentElement.outerHTML"))).toString();
  const QJsonObject shot = Call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}}, session);
  const QImage image = QImage::fromData(QByteArray::fromBase64(shot[QStringLiteral("data")].toString().toLatin1()), "PNG");
  // A missing or undecodable screenshot leaves Shot null, and the callers' size check then fails
  // on it.
  if (!image.isNull()) page.Shot = image.convertToFormat(QImage::Format_RGB32);
  Call(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId}});
  return page;
}

}  // namespace korvel
