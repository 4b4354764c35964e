#pragma once
// The keyless request encoding: every web-service request is sent as the text of symbols made
// here (the form field b). The bytes are read as one bit stream, least significant bit first,
// cut into 6-bit groups, and each group is written as its symbol of the service's alphabet; a
// text whose length is a non-zero multiple of 3 gets one closing symbol for 0. The alphabet's
// order is the service's and is the same on both ends.

// The encoded text of a NUL-terminated text (freed with delete[]); an empty text gives "".
char* SSEncDec_String2Blob(const char* text);
// The same for n bytes, without the closing symbol.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n);
// Decodes a blob back into a NUL-terminated text (freed with delete[]); null for a blob holding
// a character outside the alphabet.
char* SSEncDec_Blob2String(const char* blob);
// Decodes into a new byte array (freed with delete[]); returns the byte count, -1 for a bad blob.
int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob);

// The symbol of value v (0..63) and the value of symbol c (-1 outside the alphabet).
char CVLive_SSEncDec_GetCharFromKeyByIndex(int v);
int SSEncDec_GetKeyFromChar(char c);
