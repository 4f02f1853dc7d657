// The service's plug-in list and its polling, with fake plug-ins and host windows of this process.
#include <gtest/gtest.h>
#include <windows.h>

#include "plugin_manager.h"
#include "plugin_sandbox.h"
#include "testsupport/device_profile.h"

namespace {

// Runs the manager against real copies of the fake plug-in library, so loading, export lookup and
// reference handling are exercised as in the service. Each test builds its manager after SetUp has
// put the files in place, because the constructor already queries them.
class PluginManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_.AddPlugin(L"browsix", "FakeBrowser", "Fake Browser Window");
        // The empty title makes this plug-in match by class alone. No library is made for
        // "postlet", which a later test relies on.
        sandbox_.AddPlugin(L"quillink", "FakeWriter", "");
    }
    // Uses the constructor that takes names and a folder, so neither the installed settings nor
    // the system version decides what is gathered. The folder has no drive ("\Temp\..."), which
    // takes the leading-backslash branch of the path check.
    std::unique_ptr<PluginManager> Manager(std::initializer_list<const wchar_t*> names) {
        CStringArray list;
        for (const wchar_t* name : names) list.Add(name);
        CString folder(sandbox_.DeviceFolder().c_str());
        return std::make_unique<PluginManager>(list, [folder] { return folder; });
    }

    PluginSandbox sandbox_;
};

TEST_F(PluginManagerTest, GathersEachPluginsHostInListOrder) {
    auto manager = Manager({L"browsix", L"quillink"});
    ASSERT_EQ(manager->m_descriptions.GetSize(), 2);
    EXPECT_STREQ(manager->m_descriptions[0].m_strName, L"browsix");
    EXPECT_STREQ(manager->m_descriptions[0].m_strWindowClass, L"FakeBrowser");
    EXPECT_STREQ(manager->m_descriptions[0].m_strWindowTitle, L"Fake Browser Window");
    EXPECT_STREQ(manager->m_descriptions[1].m_strName, L"quillink");
    EXPECT_STREQ(manager->m_descriptions[1].m_strWindowTitle, L"") << "an empty title means any title";
    EXPECT_STREQ(manager->m_strInstallPath, sandbox_.DeviceFolder().c_str());
}

TEST_F(PluginManagerTest, AFoundHostWindowIsOfferedOnceWhileItsEntryLives) {
    auto manager = Manager({L"browsix", L"quillink"});
    HostWindow browser(L"FakeBrowser", L"Fake Browser Window");
    HostWindow writer(L"FakeWriter", L"whatever title");
    // Shares the class of the first window but not its title, so an offer of this one would show
    // that the title was ignored.
    HostWindow otherTitle(L"FakeBrowser", L"Another title");
    manager->PollHostWindows();
    // The second pass finds the same windows again and must recognise them by their entries; the
    // exact one-element lists below would otherwise hold two.
    manager->PollHostWindows();
    EXPECT_EQ(sandbox_.Offered(L"browsix"), std::vector<HWND>{browser.Handle()});
    EXPECT_EQ(sandbox_.Offered(L"quillink"), std::vector<HWND>{writer.Handle()}) << "found by its class alone";
    ASSERT_EQ(manager->m_activePlugins.GetSize(), 2);
    EXPECT_EQ(manager->m_activePlugins[0].m_hWnd, browser.Handle());
    EXPECT_NE(manager->m_activePlugins[0].m_hModule, nullptr);
}

TEST_F(PluginManagerTest, APluginAnsweringZeroIsOfferedTheSameWindowAtEveryTickUntilItAttaches) {
    auto manager = Manager({L"browsix"});
    HostWindow browser(L"FakeBrowser", L"Fake Browser Window");
    // The fake reads its answer file at every Integrate call, so the answer can change while the
    // library is loaded.
    sandbox_.SetAnswer(L"browsix", 0);
    manager->PollHostWindows();
    manager->PollHostWindows();
    EXPECT_EQ(sandbox_.Offered(L"browsix").size(), 2u);
    EXPECT_EQ(manager->m_activePlugins.GetSize(), 0) << "nothing recorded";
    sandbox_.SetAnswer(L"browsix", 1);
    // The third pass makes the third call, which attaches. The fourth finds the entry and makes
    // none, so the log stays at three lines.
    manager->PollHostWindows();
    manager->PollHostWindows();
    EXPECT_EQ(sandbox_.Offered(L"browsix").size(), 3u) << "attached at the next tick, then left alone";
    EXPECT_EQ(manager->m_activePlugins.GetSize(), 1);
}

TEST_F(PluginManagerTest, AClosedHostWindowIsForgottenAndANewOneOffered) {
    auto manager = Manager({L"browsix"});
    auto first = std::make_unique<HostWindow>(L"FakeBrowser", L"Fake Browser Window");
    HWND firstHandle = first->Handle();
    manager->PollHostWindows();
    first.reset();
    manager->PollHostWindows();  // nothing found: the entry stays until a window is found again
    HostWindow second(L"FakeBrowser", L"Fake Browser Window");
    manager->PollHostWindows();
    // The outer parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(sandbox_.Offered(L"browsix"), (std::vector<HWND>{firstHandle, second.Handle()}));
    // The new window is appended and the emptied slot is not reused, hence two entries for one
    // live attachment.
    ASSERT_EQ(manager->m_activePlugins.GetSize(), 2);
    EXPECT_EQ(manager->m_activePlugins[0].m_hWnd, nullptr) << "the old entry is cleared in place";
    EXPECT_EQ(manager->m_activePlugins[0].m_hModule, nullptr);
    EXPECT_EQ(manager->m_activePlugins[1].m_hWnd, second.Handle());
}

TEST_F(PluginManagerTest, AMissingPluginLibraryLeavesTheOthersWorkingAfterABoundedWait) {
    DWORD start = GetTickCount();
    auto manager = Manager({L"browsix", L"postlet", L"quillink"});
    DWORD took = GetTickCount() - start;
    EXPECT_LT(took, 5000u);
    // The library for "postlet" never appears, so all ten attempts run with nine waits of 100 ms
    // between them: at least 900 ms.
    EXPECT_GE(took, (PluginManager::kGatherAttempts - 1) * PluginManager::kGatherRetryMs) << "it was asked again";
    // Two and not twenty: each retry empties the list before asking again. The plug-in that failed
    // leaves no gap in the order.
    ASSERT_EQ(manager->m_descriptions.GetSize(), 2);
    EXPECT_STREQ(manager->m_descriptions[0].m_strName, L"browsix");
    EXPECT_STREQ(manager->m_descriptions[1].m_strName, L"quillink");
    HostWindow browser(L"FakeBrowser", L"Fake Browser Window");
    manager->PollHostWindows();
    EXPECT_EQ(sandbox_.Offered(L"browsix").size(), 1u);
}

TEST_F(PluginManagerTest, OnlyAnAbsoluteInstallFolderIsLoadedFrom) {
    const struct {
        const wchar_t* folder;
        bool loads;
    } cases[] = {{L"\\Temp\\x", true}, {L"C:\\Temp\\x", true}, {L"Temp\\x", false}, {L"x", false}, {L"", false}};
    for (const auto& c : cases) {
        // With no names nothing can fail, so gathering ends at its first attempt without waiting,
        // and the folder can then be replaced directly.
        auto manager = Manager({});
        manager->m_strInstallPath = c.folder;
        EXPECT_EQ(!manager->PluginPath(L"browsix").IsEmpty(), c.loads) << uiauto::Narrow(c.folder);
    }
    auto manager = Manager({});
    manager->m_strInstallPath = L"Temp";
    CString cls, title;
    // The fake library exists in the sandbox, but the relative folder yields an empty path, so the
    // query fails before any load is tried.
    EXPECT_FALSE(manager->QueryPluginFindData(L"browsix", &cls, &title));
}

TEST_F(PluginManagerTest, DetachingAsksEveryPluginOnce) {
    auto manager = Manager({L"browsix", L"quillink"});
    // No window was ever polled or attached: being gathered is enough for a plug-in to be asked.
    // The marker files checked below are written by the fake's DeIntegrate.
    manager->DetachPlugins();
    EXPECT_TRUE(sandbox_.Detached(L"browsix"));
    EXPECT_TRUE(sandbox_.Detached(L"quillink"));
}

TEST(ServicePlugins, TheMailPluginOnlyBelowFive) {
    testsupport::ScopedDeviceProfile profile;
    const struct {
        const wchar_t* version;
        INT_PTR count;
    } cases[] = {{L"4.20", 3}, {L"4.21", 3}, {L"4.99", 3}, {L"5.0", 2}, {L"5.1", 2}};
    for (const auto& c : cases) {
        profile.SetVersion(c.version);
        CStringArray names;
        ServicePluginNames(names);
        // Fatal on a mismatch, because the lines below index into the array.
        ASSERT_EQ(names.GetSize(), c.count) << uiauto::Narrow(c.version);
        EXPECT_STREQ(names[0], L"browsix");
        EXPECT_STREQ(names[1], L"quillink");
        // With two names, index 2 would be past the end.
        if (c.count == 3) {
            EXPECT_STREQ(names[2], L"postlet");
        }
    }
}

}  // namespace
