// The display going away: the thread that noticed first writes the saves, and the game ends with
// its own code whichever thread that was. Each case runs in a child process, as the end is the
// end of the program.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int g_started[2] = {-1, -1};
std::string g_marker;

void WriteMarker()
{
    const int fd = ::open(g_marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, "saved", 5);
        ::close(fd);
    }
}

// Runs the body in a child process; its exit code, 128 + the signal that ended it, or -1 when it
// had not ended within 20 s (the game's own alarm comes after 4).
int InChild(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(100);
    }
    int status = 0;
    for (int waited = 0; waited < 20000; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

class DisplayLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/gvdisplay-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        m_dir = dir;
        g_marker = m_dir + "/saves";
        ASSERT_EQ(::pipe(g_started), 0);
    }
    void TearDown() override
    {
        ::close(g_started[0]);
        ::close(g_started[1]);
        ::unlink(g_marker.c_str());
        ::rmdir(m_dir.c_str());
    }
    static bool Saved() { return ::access(g_marker.c_str(), F_OK) == 0; }

private:
    std::string m_dir;
};

// The display watch noticed first and writes the saves; the main thread, back from the driver,
// meets the dead display too and must wait for them rather than end the program under them.
TEST_F(DisplayLoss, AThreadThatComesSecondWaitsForTheSavesOfTheFirst)
{
    const int code = InChild([] {
        CPlatform::SetDisplayLostHandler([] {
            (void)!::write(g_started[1], "s", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            WriteMarker();
        });
        std::thread watch([] { CPlatform::EndWithoutDisplay(); });
        char c;
        if (::read(g_started[0], &c, 1) != 1)
            ::_exit(101);
        CPlatform::EndWithoutDisplay();
    });
    EXPECT_EQ(code, CPlatform::kDisplayLostExitCode);
    EXPECT_TRUE(Saved()) << "the saves were cut short";
}

// The thread writing the saves meets the dead display again: it can go no further, and the game
// ends there with its own code, not by the alarm.
TEST_F(DisplayLoss, TheThreadWritingTheSavesEndsTheGameWhenItMeetsTheDisplayAgain)
{
    struct Case {
        const char* name;
        bool onAThreadOfItsOwn;
    };
    const Case cases[] = {{"the main thread", false}, {"the display watch", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = InChild([&c] {
            CPlatform::SetDisplayLostHandler([] {
                WriteMarker();
                CPlatform::EndWithoutDisplay();
            });
            if (c.onAThreadOfItsOwn) {
                std::thread watch([] { CPlatform::EndWithoutDisplay(); });
                watch.join();
            } else {
                CPlatform::EndWithoutDisplay();
            }
        });
        EXPECT_EQ(code, CPlatform::kDisplayLostExitCode) << "142 is the alarm's signal";
        EXPECT_TRUE(Saved());
        ::unlink(g_marker.c_str());
    }
}

} // namespace
