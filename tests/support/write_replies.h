#pragma once
// The forms that write, each tried at the loopback server with replies whose body cannot be read.
// A 2xx is a write the server has done: the form resets or closes as on success, the lists it
// names are fetched again, its success text names no number it could not read, and nothing is sent
// twice. An error status stays a failure: the form keeps what was typed and shows why.
//
// A module's test derives from WriteRepliesTest<its fixture> and gives one WriteForm per form.
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

struct WriteReplyCase {
    const char* name;
    Reply reply;
    bool saved;
};

// Each names the number 57 where it cannot be read, so a success text showing it would be wrong.
inline std::vector<WriteReplyCase> unreadableWriteReplies()
{
    return {
        {"201 with a cut body", Reply::raw(201, R"({"id":"rec_57","sale_number":57,"na)", "application/json"), true},
        {"200 with an HTML body", Reply::raw(200, "<!DOCTYPE html><html><body>Saved #57</body></html>", "text/html"),
         true},
        {"200 with 1e400", Reply::raw(200, R"({"id":"rec_57","sale_number":57,"total":1e400})", "application/json"),
         true},
        {"200 not UTF-8", Reply::raw(200, "{\"id\":\"rec_57\",\"sale_number\":57,\"name\":\"\xff\"}", "application/json"),
         true},
        {"500 with an HTML body", Reply::raw(500, "<html><body>Internal Server Error</body></html>", "text/html"),
         false},
    };
}

struct WriteForm {
    WriteForm(std::string name_, std::string method_, std::string path_, std::vector<std::string> lists_)
        : name(std::move(name_)), method(std::move(method_)), path(std::move(path_)), lists(std::move(lists_))
    {
    }

    std::string name;
    std::string method;             // of the write
    std::string path;               // of the write, as the server sees it
    std::vector<std::string> lists; // GET paths its success fetches again; open() has them watched
    std::function<void()> open;     // shows the form filled in, ready to submit
    std::function<void()> submit;
    std::function<bool()> settled;     // the write's outcome has reached the form
    std::function<void()> expectSaved; // reset or closed, with the success text
    std::function<void()> expectKept;  // as filled, with the failure text
    std::function<void()> close;       // removes what open() showed
};

template <class Fixture>
class WriteRepliesTest : public Fixture {
protected:
    void expectEveryReplyJudgedByStatus(const std::vector<WriteForm>& forms)
    {
        for (const WriteForm& form : forms) {
            for (const WriteReplyCase& c : unreadableWriteReplies()) {
                SCOPED_TRACE(form.name + " / " + c.name);
                tryOne(form, c);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }

private:
    void tryOne(const WriteForm& form, const WriteReplyCase& c)
    {
        TestServer& server = this->server;
        server.on(form.method, form.path, c.reply);
        form.open();
        // What the opening started has landed before the counts are taken.
        Fixture::spinFor(std::chrono::milliseconds(50));
        std::map<std::string, int> listGets;
        for (const std::string& list : form.lists) {
            // On a busy machine the watch's first fetch may take longer than that.
            ASSERT_TRUE(Fixture::spinUntil([&] { return server.requestCount("GET", list) > 0; }))
                << list << " is not watched";
            listGets[list] = server.requestCount("GET", list);
        }
        const int writes = server.requestCount(form.method, form.path);

        form.submit();
        ASSERT_TRUE(Fixture::spinUntil(form.settled)) << "no outcome";
        if (c.saved) {
            form.expectSaved();
            for (const std::string& list : form.lists)
                EXPECT_TRUE(Fixture::spinUntil([&] { return server.requestCount("GET", list) > listGets[list]; }))
                    << list << " was not fetched again";
        } else {
            form.expectKept();
        }
        // Nothing is sent again, by the form or for it.
        Fixture::spinFor(std::chrono::milliseconds(100));
        EXPECT_EQ(server.requestCount(form.method, form.path), writes + 1);
        form.close();
        Fixture::settle();
    }
};

} // namespace orv::test
