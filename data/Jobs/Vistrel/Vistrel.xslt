<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/">
    <html>
      <head><title>REPLACEDESCRIPTION</title></head>
      <body>
        <h2>REPLACEDESCRIPTION</h2>
        <table border="1" cellspacing="0" cellpadding="3">
          <tr><th>Item</th><th>Value</th><th>Attributes</th></tr>
          <xsl:for-each select="/*/descendant::*">
            <tr>
              <td><xsl:value-of select="name()"/></td>
              <td><xsl:if test="not(*)"><xsl:value-of select="normalize-space(.)"/></xsl:if></td>
              <td>
                <xsl:for-each select="@*">
                  <xsl:value-of select="name()"/>=<xsl:value-of select="."/><xsl:text> </xsl:text>
                </xsl:for-each>
              </td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
