// The string-table ids of the fetch's failure messages (page/fetch_messages.rc).
#pragma once
#define IDS_FETCH_NOT_SERVED 5136
#define IDS_FETCH_FILE_MISSING 5137
#define IDS_FETCH_HOST_NOT_FOUND 5138
#define IDS_FETCH_NO_CONNECTION 5139
#define IDS_FETCH_TIMED_OUT 5140
#define IDS_FETCH_TOO_LARGE 5141
#define IDS_FETCH_BROKEN 5142
#define IDS_FETCH_NOT_HTTP 5143
#define IDS_FETCH_HTTP_STATUS 5144
#define IDS_FETCH_MOVED 5145
#define IDS_FETCH_CANCELLED 5146
