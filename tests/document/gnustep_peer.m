// An independent keyed-archive implementation (GNUstep base) for the compatibility tests:
//   gnustep_peer write PATH   archives a small document-shaped root array at PATH
//   gnustep_peer xml PATH     the same as an XML property list
//   gnustep_peer document PATH   archives a document's root array whose string settings arrays
//                                are longer than the program's (13 and 22 strings)
//   gnustep_peer links PATH   archives a document with a web, a mail and a text link card whose
//                             targets are gone, and a text card
//   gnustep_peer read PATH    unarchives PATH and prints its objects, one canonical line
#import <Foundation/Foundation.h>

static void dump(id o, NSMutableString *out)
{
    if (o == nil) {
        [out appendString:@"nil"];
    } else if ([o isKindOfClass:[NSString class]]) {
        [out appendFormat:@"\"%@\"", o];
    } else if ([o isKindOfClass:[NSNumber class]]) {
        [out appendFormat:@"%lld", [o longLongValue]];
    } else if ([o isKindOfClass:[NSData class]]) {
        const unsigned char *b = [o bytes];
        [out appendString:@"<"];
        for (NSUInteger i = 0; i < [o length]; i++)
            [out appendFormat:@"%02x", b[i]];
        [out appendString:@">"];
    } else if ([o isKindOfClass:[NSArray class]]) {
        [out appendString:@"["];
        for (NSUInteger i = 0; i < [o count]; i++) {
            if (i)
                [out appendString:@","];
            dump([o objectAtIndex:i], out);
        }
        [out appendString:@"]"];
    } else if ([o isKindOfClass:[NSDictionary class]]) {
        NSArray *keys = [[o allKeys] sortedArrayUsingSelector:@selector(compare:)];
        [out appendString:@"{"];
        for (NSUInteger i = 0; i < [keys count]; i++) {
            if (i)
                [out appendString:@","];
            [out appendFormat:@"%@=", [keys objectAtIndex:i]];
            dump([o objectForKey:[keys objectAtIndex:i]], out);
        }
        [out appendString:@"}"];
    } else {
        [out appendFormat:@"?%@", NSStringFromClass([o class])];
    }
}

static NSMutableDictionary *record(NSArray *pairs)
{
    NSMutableDictionary *d = [NSMutableDictionary dictionary];
    for (NSUInteger i = 0; i + 1 < [pairs count]; i += 2)
        [d setObject:[pairs objectAtIndex:i + 1] forKey:[pairs objectAtIndex:i]];
    return d;
}

int main(int argc, char **argv)
{
    NSAutoreleasePool *pool = [NSAutoreleasePool new];
    if (argc != 3)
        return 2;
    NSString *path = [NSString stringWithUTF8String:argv[2]];
    int status = 0;
    if (strcmp(argv[1], "write") == 0 || strcmp(argv[1], "xml") == 0) {
        NSMutableArray *root = [NSMutableArray array];
        [root addObject:[NSMutableArray arrayWithObject:@"ver2"]];
        NSMutableArray *ints = [NSMutableArray array];
        [ints addObject:[NSNumber numberWithInteger:20]];
        [ints addObject:[NSNumber numberWithInteger:4294967295]];
        [ints addObject:[NSNumber numberWithInteger:2147483648]];
        [ints addObject:[NSNumber numberWithInteger:7]];
        [root addObject:ints];
        NSMutableArray *strings = [NSMutableArray array];
        [strings addObject:@"2"];
        [strings addObject:[NSMutableString stringWithString:@"可変"]];
        [strings addObject:@""];
        [root addObject:strings];
        NSMutableArray *items = [NSMutableArray array];
        unsigned char styled[] = {0x62, 0x70, 0x00, 0xff};
        [items addObject:record([NSArray arrayWithObjects:@"kind", @"text", @"x", @"-15", @"selected", @"1",
                                 @"itemA", [NSData dataWithBytes:styled length:4], nil])];
        [items addObject:record([NSArray arrayWithObjects:@"kind", @"del", nil])];
        [items addObject:record([NSArray arrayWithObjects:@"kind", @"webFile", @"item", @"見出し", @"path",
                                 @"http://example.com/", @"bkclr", @"16777215", nil])];
        [root addObject:items];
        NSMutableArray *groups = [NSMutableArray array];
        [groups addObject:record([NSArray arrayWithObjects:@"gno", @"1", @"gnam", @"グループ", @"gact", @"0", nil])];
        [root addObject:groups];
        if (strcmp(argv[1], "write") == 0) {
            status = [NSKeyedArchiver archiveRootObject:root toFile:path] ? 0 : 1;
        } else {
            NSMutableData *data = [NSMutableData data];
            NSKeyedArchiver *archiver = [[NSKeyedArchiver alloc] initForWritingWithMutableData:data];
            [archiver setOutputFormat:NSPropertyListXMLFormat_v1_0];
            [archiver encodeObject:root forKey:@"root"];
            [archiver finishEncoding];
            [archiver release];
            status = [data writeToFile:path atomically:YES] ? 0 : 1;
        }
    } else if (strcmp(argv[1], "document") == 0 || strcmp(argv[1], "links") == 0) {
        const BOOL links = strcmp(argv[1], "links") == 0;
        NSMutableArray *root = [NSMutableArray array];
        [root addObject:[NSMutableArray arrayWithObject:@"ver2"]];
        NSMutableArray *pref = [NSMutableArray array];
        for (int i = 0; i <= 80; i++)
            [pref addObject:[NSNumber numberWithInteger:i == 0 ? 80 : 0]];
        [root addObject:pref];
        NSMutableArray *pref2 = [NSMutableArray array];
        for (int i = 0; i <= 20; i++)
            [pref2 addObject:[NSNumber numberWithInteger:i == 0 ? 20 : 0]];
        [root addObject:pref2];
        NSMutableArray *strings = [NSMutableArray array];
        for (int i = 0; i < 13; i++)
            [strings addObject:[NSString stringWithFormat:@"s%d", i]];
        [strings replaceObjectAtIndex:11 withObject:[NSString stringWithUTF8String:"\xe5\x8d\x81\xe4\xba\x8c"]];
        [root addObject:strings];
        NSMutableArray *strings2 = [NSMutableArray array];
        for (int i = 0; i < 22; i++)
            [strings2 addObject:[NSString stringWithFormat:@"t%d", i]];
        [root addObject:strings2];
        NSMutableArray *items = [NSMutableArray array];
        if (links) {
            [items addObject:record([NSArray arrayWithObjects:@"kind", @"webFile", @"item", @"https://example.com/page?a=1",
                                     @"path", @"/nonexistent/Site.webloc", @"x", @"10", @"y", @"10", @"w", @"100",
                                     @"h", @"40", nil])];
            [items addObject:record([NSArray arrayWithObjects:@"kind", @"mailFile", @"item", @"mailto:someone@example.com",
                                     @"path", @"/nonexistent/Mail.mailloc", @"x", @"10", @"y", @"60", @"w", @"100",
                                     @"h", @"40", nil])];
            [items addObject:record([NSArray arrayWithObjects:@"kind", @"textFile", @"item", @"本文のコピー",
                                     @"path", @"/nonexistent/note.txt", @"enco", @"UTF-8", @"x", @"10", @"y", @"110",
                                     @"w", @"100", @"h", @"40", nil])];
            [items addObject:record([NSArray arrayWithObjects:@"kind", @"text", @"item", @"動かすカード", @"x", @"200",
                                     @"y", @"10", @"w", @"100", @"h", @"40", nil])];
        }
        [root addObject:items];
        [root addObject:[NSMutableArray array]];
        [root addObject:[NSMutableArray array]];
        status = [NSKeyedArchiver archiveRootObject:root toFile:path] ? 0 : 1;
    } else {
        id root = [NSKeyedUnarchiver unarchiveObjectWithFile:path];
        NSMutableString *out = [NSMutableString string];
        dump(root, out);
        printf("%s\n", [out UTF8String]);
        status = root ? 0 : 1;
    }
    [pool release];
    return status;
}
