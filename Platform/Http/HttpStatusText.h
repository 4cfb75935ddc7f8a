#pragma once
// The layer's own reason texts for HTTP status codes: what a rejected request reports, whatever
// reason the server sent.

// Never null: codes outside the table get their class's text.
const char* HttpStatusText(int status);
