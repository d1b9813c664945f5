#pragma once

#include <formula/diagnosis.h>
#include <platform/services.h>

#include <optional>

namespace morvane {

// What reading a formula tells or asks, as the message box that shows it.
platform::MessageRequest boxOf(const formula::Diagnosis& diagnosis);

// Reading's questions, asked with message boxes.
class BoxQuestions : public formula::Questions
{
public:
    explicit BoxQuestions(platform::Services& services) : m_services(services) {}
    bool yes(const formula::Diagnosis& question) override;
    std::optional<formula::Span> declined; // what the question declined was about

private:
    platform::Services& m_services;
};

} // namespace morvane
