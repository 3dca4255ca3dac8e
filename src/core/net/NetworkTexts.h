#pragma once

#include <string_view>

// What the program tells the user about items sent to and received from other computers.
namespace quorvalen::net::texts {

inline constexpr std::string_view PortUnavailable =
    "The network port set in preferences is unavailable.\nUse the 'Port' preferences under the Network tab in "
    "the preferences dialog to change the port. ";
inline constexpr std::string_view IncompatibleSender =
    "Someone tried to send you a Quorvalen item from a version of Quorvalen that is incompatible with this "
    "one.\n  If you're sure that this isn't the case, then Quorvalen might be using the same network port as "
    "another application.\nChange the port in Preferences->Network->Advanced.";
inline constexpr std::string_view SenderGone =
    "The person who originally sent this item is no longer running Quorvalen.\nNote: It is also possible that "
    "the sender changed their Quorvalen port number.";
// %s: the computer as the user named it.
inline constexpr std::string_view ConnectionRefused =
    "The item could not be sent to '%s' because the connection was refused.\nThe destination computer probably "
    "doesn't have Quorvalen or it's an older version of Quorvalen.";
// %s: the computer; %i: the error number.
inline constexpr std::string_view SendFailed = "The item could not be sent to '%s'.  (Error Number: %i)";

inline constexpr std::string_view ReceivedFrom = "You've received a Quorvalen item:\nUser: %s\nHost: %s";
inline constexpr std::string_view ReceivedTitle = "Title : %s\n";
inline constexpr std::string_view DontAskAgain = "&Don't display this dialog again.";
// %s: the computer, then its user.
inline constexpr std::string_view AnswerAccepted = "The item you sent to %s was ACCEPTED by %s. ";
inline constexpr std::string_view AnswerRejected = "The item you sent to %s was REJECTED by %s. ";
inline constexpr std::string_view AnswerTitle = "Item Title : %s";
inline constexpr std::string_view DeleteFailed =
    "The item could not be removed for an unknown reason.\nThe account group may be corrupt.";

} // namespace quorvalen::net::texts
