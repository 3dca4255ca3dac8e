/*
 * Stands in for the network in tests of code that takes an HttpClient: nothing is sent, each
 * request is recorded and an answer comes from the test. Batches go through send() one by one, so
 * single and batched requests share one script and one record, in order.
 */
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sync/HttpClient.h"

namespace quorvalen::platform::test {

// Answers from a script, in order (or from answer, when set), and keeps each request.
class ScriptedHttp final : public HttpClient
{
public:
    ScriptedHttp()
        : HttpClient("", "")
    {}
    HttpResponse send(const HttpRequest& request) override
    {
        methods.push_back(request.method);
        requests.push_back(request);
        // While answer is set, the queue is neither read nor used up.
        if (answer) {
            return answer(request);
        }
        // A script that has run out gives a default HttpResponse, not a failure of the test.
        if (answers.empty()) {
            return {};
        }
        HttpResponse next = answers.front();
        answers.pop_front();
        return next;
    }
    std::vector<HttpResponse> sendAll(const std::vector<HttpRequest>& batch) override
    {
        std::vector<HttpResponse> out;
        for (const HttpRequest& request : batch) {
            out.push_back(send(request));
        }
        return out;
    }
    std::deque<HttpResponse> answers;
    std::function<HttpResponse(const HttpRequest&)> answer;
    std::vector<std::string> methods;
    std::vector<HttpRequest> requests;
};

inline HttpResponse status(long code, std::string body = {})
{
    HttpResponse response;
    response.status = code;
    response.body = std::move(body);
    return response;
}

} // namespace quorvalen::platform::test
