#include "platform/app/BApplication.h"

#include <clocale>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <thread>
#include <unistd.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/ApplicationIcon.h"
#include "platform/qt/ApplicationLook.h"
#include "platform/qt/LaunchLock.h"
#include "platform/qt/LooperQueue.h"
#include "platform/qt/QuitSignals.h"
#include "platform/storage/BResources.h"

BApplication* be_app = nullptr;

namespace {

// Qt keeps references to argc/argv for the application's lifetime.
int gArgc = 1;
char gArgv0[] = "kolvex";
char* gArgv[] = {gArgv0, nullptr};

constexpr int kConnectTimeoutMs = 1000;
constexpr char kActivateLine[] = "activate\n";
// How long a start waits for the running instance to answer or to end.
constexpr auto kLaunchPatience = std::chrono::seconds(15);
constexpr auto kLaunchRetry = std::chrono::milliseconds(25);
// A quit asked by a signal waits this long between looks for a running handler.
constexpr int kSignalQuitRetryMs = 20;

} // namespace

struct BApplication::Private {
    QApplication* ownedQt = nullptr;
    QLocalServer* server = nullptr;
    std::unique_ptr<LaunchLock> launch;
};

BApplication::BApplication(const char* signature, const std::string& launchFile)
    : BLooper(signature), fSignature(signature != nullptr ? signature : ""),
      fPrivate(std::make_unique<Private>())
{
    if (be_app != nullptr) {
        std::fprintf(stderr, "BApplication: a second application object in one process\n");
        std::abort();
    }
    be_app = this;
    if (QCoreApplication::instance() == nullptr)
        fPrivate->ownedQt = new QApplication(gArgc, gArgv);
    // Qt takes the user's locale for everything; under pl_PL the C library would then
    // read and write amounts with a comma. Texts stay the user's, numbers stay "1.50".
    std::setlocale(LC_NUMERIC, "C");
    // Windows go away on their own; only an explicit Quit ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!fSignature.empty()) {
        fPrivate->launch = std::make_unique<LaunchLock>(fSignature, launchFile);
        if (!TakeLaunch()) {
            delete fPrivate->ownedQt;
            std::exit(0);
        }
    }
    ListenForLaunches();
    InstallApplicationIcon();
    InstallApplicationLook();
    LooperQueue::KickAll();
}

BApplication::~BApplication()
{
    while (!fWindows.empty())
        delete fWindows.back(); // ~BWindow unregisters
    LooperQueue::DeleteQuitLoopers();
    StopListening();
    QuitSignals::Uninstall();
    if (be_app == this)
        be_app = nullptr;
    delete fPrivate->ownedQt;
    // Last: whatever the windows held (the data file) is closed before a new start
    // may take over.
    fPrivate->launch.reset();
}

std::string BApplication::InstanceSocketName() const
{
    return fPrivate->launch ? fPrivate->launch->SocketName() : std::string();
}

std::string BApplication::InstanceLockPath() const
{
    return fPrivate->launch ? fPrivate->launch->LockPath() : std::string();
}

bool BApplication::TakeLaunch()
{
    const auto deadline = std::chrono::steady_clock::now() + kLaunchPatience;
    for (;;) {
        if (fPrivate->launch->TryTake())
            return true;
        // Held: the holder answers once it listens, or stops answering while it ends
        // (then the lock comes free).
        if (HandOverToRunningInstance())
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "BApplication: %s is held by a start that does not answer\n",
                         fPrivate->launch->LockPath().c_str());
            delete fPrivate->ownedQt;
            std::exit(1);
        }
        std::this_thread::sleep_for(kLaunchRetry);
    }
}

// True when the running instance of this key was told to come forward.
bool BApplication::HandOverToRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(InstanceSocketName()));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivateLine);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    // Wait for the answer so the running one has seen us before we go.
    socket.waitForReadyRead(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void BApplication::ListenForLaunches()
{
    if (!fPrivate->launch)
        return;
    QString name = QString::fromStdString(InstanceSocketName());
    auto* server = new QLocalServer();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket file of that name was left by a process that ended.
    QLocalServer::removeServer(name);
    server->listen(name);
    if (!server->isListening())
        std::fprintf(stderr, "BApplication: cannot listen on %s: %s\n", qPrintable(name),
                     qPrintable(server->errorString()));
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server]() {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client,
                             &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client]() {
                if (!client->canReadLine())
                    return;
                client->readAll();
                client->write("ok\n");
                client->flush();
                PostMessage(B_SILENT_RELAUNCH);
            });
        }
    });
    fPrivate->server = server;
}

void BApplication::StopListening()
{
    delete fPrivate->server; // removes the socket file
    fPrivate->server = nullptr;
}

void BApplication::MessageReceived(BMessage* message)
{
    if (message->what != B_SILENT_RELAUNCH) {
        BLooper::MessageReceived(message);
        return;
    }
    for (BWindow* window : fWindows) {
        if (!window->IsHidden())
            window->Activate(true);
    }
}

void BApplication::Run()
{
    fRunning = true;
    // Stays installed until the destructor, so a signal during the end cannot cut it.
    QuitSignals::Install([this] { QuitOnSignal(); });
    QCoreApplication::exec();
    fRunning = false;
    LooperQueue::DeleteQuitLoopers();
}

void BApplication::Quit()
{
    StopListening();
    if (fRunning)
        QCoreApplication::exit(0);
}

// As if the user chose to quit: no handler is cut short. A modal alert or dialog is
// closed as by Escape (its handler goes on with that answer), then the quit request
// is posted once every handler has returned.
void BApplication::QuitOnSignal()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    if (LooperQueue::AnyInHandler()) {
        QTimer::singleShot(kSignalQuitRetryMs, [this] { QuitOnSignal(); });
        return;
    }
    PostMessage(B_QUIT_REQUESTED);
}

bool BApplication::QuitRequested()
{
    std::vector<BWindow*> windows = fWindows;
    for (BWindow* window : windows) {
        if (!IsLiveWindow(window))
            continue;
        window->Lock();
        bool agreed = window->QuitRequested();
        window->Unlock();
        if (!agreed)
            return false;
        window->Quit();
    }
    return true;
}

int32 BApplication::CountWindows() const { return int32(fWindows.size()); }

BWindow* BApplication::WindowAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fWindows.size())
        return nullptr;
    return fWindows[size_t(index)];
}

bool BApplication::IsLiveWindow(const BWindow* window) const
{
    return window != nullptr && std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end();
}

std::string BApplication::ExecutableFolder() const
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string full(path, size_t(length));
    size_t slash = full.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : full.substr(0, slash);
}

BResources* BApplication::AppResources()
{
    static BResources resources;
    return &resources;
}

void BApplication::RegisterWindow(BWindow* window)
{
    if (window != nullptr && !IsLiveWindow(window))
        fWindows.push_back(window);
}

void BApplication::UnregisterWindow(BWindow* window)
{
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}
