// Metrics posting: whether the report "user:metrics.txt" may be sent to the metrics service,
// and the exit post itself. Posting needs the configuration entry "postmetrics" (off as
// shipped) and no permission file "user:postsettings.xml" from the service switching it off
// for good or until a date. The service's host is the configuration entry "site".
#pragma once

namespace CV50 {

// The permission file switches posting off: "until" negative, or a yyyymmdd date after today.
bool IsPostMetricsDisabledByPostSettings();
// Posting is allowed. With askService, the service's permission file is fetched first (the
// wait ends within the HTTP client's time-outs).
bool IsPostMetricsEnabled(bool askService);
// Posts the first 65536 bytes of the report, when it has any, and waits for the answer.
void PostMetrics();

} // namespace CV50
